#pragma once
// The dictionary pane: a dock beside the main window with what the chosen dictionaries
// and Hunspell say about the picked word. Each entry shows its headword, its IPA and
// its senses, each sense's short translations as rows of their own; each base form
// shows its grammar and the vocabulary's translations of it ("Base form falar (verb,
// 1st person plural, imperfect): to speak"). The rows that are translations can be
// taken: a click (or a move with the arrow keys) offers one, a double-click or Enter
// records it.
#include "dictionary/word_help.h"

#include <QDockWidget>
#include <string>
#include <vector>

class QLabel;
class QPushButton;
class ListBox;

class DictionaryPane : public QDockWidget {
    Q_OBJECT
public:
    explicit DictionaryPane(QWidget* parent);

    // What the pane shows for a word: the lookup in the dictionaries (the word, then its
    // base forms) and the base forms with their grammar.
    struct Content {
        std::string word; // lower case, Windows-1252
        DictionaryLookup lookup;
        std::vector<BaseFormLine> baseForms;
        // The names of the chosen dictionaries (UTF-8), by their place in the set; empty
        // when no dictionary is loaded.
        std::vector<std::string> dictionaryNames;
        bool dictionariesLoading = false;
    };
    void Show(const Content& content);

    QLabel* lblPaneWord;   // the word looked up
    QPushButton* btnSpeak; // "Spea&k"
    ListBox* lbxEntries;   // the entries, one row per line

    // The translation a row stands for; empty for a row that is none (a headword, a
    // sense's notes, a message).
    std::string TranslationAt(int row) const;

signals:
    // The user went to a translation's row (a click, an arrow key).
    void translationClicked(const std::string& translation);
    // The user took it: a double-click, or Enter.
    void translationChosen(const std::string& translation);
    void speakClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Look { Heading, Translation, Note, Message };
    void AddRow(const QString& text, Look look, const std::string& translation = {},
                const QString& tip = {});
    void AddEntry(const DictionaryHit& hit, const Content& content);
};
