#include "widgets/vocab_events.h"

#include "data/vocab.h"

#include <QTimer>

VocabEvents& VocabEvents::Instance() {
    static VocabEvents events;
    return events;
}

void VocabEvents::Notify(bool onlyAdded) {
    if (!pending_) onlyAdded_ = true;
    onlyAdded_ = onlyAdded_ && onlyAdded;
    if (pending_) return;
    pending_ = true;
    QTimer::singleShot(0, this, [this] {
        pending_ = false;
        emit changed();
    });
}

void RecordTranslation(std::string_view entry) {
    Vocab.AddEntry(entry);
    VocabEvents::Instance().Notify(true);
    SaveVocab();
}
