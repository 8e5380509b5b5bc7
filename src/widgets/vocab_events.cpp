#include "widgets/vocab_events.h"

#include "data/vocab.h"

#include <QTimer>

VocabEvents& VocabEvents::Instance() {
    static VocabEvents events;
    return events;
}

void VocabEvents::Notify() {
    if (pending_) return;
    pending_ = true;
    QTimer::singleShot(0, this, [this] {
        pending_ = false;
        emit changed();
    });
}

void RecordTranslation(std::string_view entry) {
    Vocab.AddEntry(entry);
    VocabChanged();
    SaveVocab();
}
