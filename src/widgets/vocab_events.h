#pragma once
// Tells the windows that show vocabulary data (lists, word marks, counts) that the
// vocabulary changed. Whoever changes Vocab on the GUI thread calls VocabChanged();
// listeners connect to VocabEvents::Instance().changed. Many changes in one command
// (an import, a pass) reach the listeners as one signal, on the next turn of the
// event loop.
#include <QObject>
#include <string_view>

class VocabEvents : public QObject {
    Q_OBJECT
public:
    static VocabEvents& Instance();
    // `onlyAdded`: the change only added translations, so no word became new.
    void Notify(bool onlyAdded = false);
    // While changed() is told: every change it stands for only added translations.
    bool OnlyAdded() const { return onlyAdded_; }

signals:
    void changed();

private:
    bool pending_ = false;
    bool onlyAdded_ = true;
};

inline void VocabChanged() { VocabEvents::Instance().Notify(); }

// Records a translation the user gave: the entry is added to the vocabulary, the windows
// learn of it, and the file is saved (in the background).
void RecordTranslation(std::string_view entry);
