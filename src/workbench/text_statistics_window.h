#pragma once
// "Text Statistics": how many words of the text are known, fixed, new or already
// translated, and the new words by frequency. The user copies the list, or clicks a
// word to pick its first new occurrence in the text. The window stays open beside the
// main window; a change of the vocabulary classifies the counted words again, a few at
// a time between other events, while an edit of the text only says so, since counting
// again reads the whole text.
#include "dictionary/base_form_translations.h"
#include "dictionary/word_help.h"
#include "workbench/text_statistics_rules.h"

#include <QAbstractTableModel>
#include <QDialog>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QLabel;
class QPushButton;
class QTableView;
class QTimer;

// The new words as a table of two columns: the word and how often it occurs. With
// Hunspell, one row per base form: "gato: gatos, gatas" and the occurrences of them
// all; with dictionaries, a third column: each row's first suggestion.
class NewWordsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;
    void SetWords(std::vector<NewWord> words);
    // groups: GroupByBaseForm of the words (none: one row per word); firstSuggestion:
    // a word's first dictionary suggestion (unset: no third column), asked only for the
    // rows shown.
    void SetWords(std::vector<NewWord> words, std::vector<BaseFormGroup> groups,
                  std::function<std::string(const std::string& word)> firstSuggestion);
    // A row's first (most frequent) word, and all of its words.
    const NewWord& WordAt(int row) const {
        return words_[rows_[static_cast<std::size_t>(row)].words.front()];
    }
    std::vector<const NewWord*> WordsAt(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    struct Row {
        std::string base; // empty: the word alone
        std::vector<std::size_t> words;
        std::int64_t count = 0;
    };
    std::vector<NewWord> words_;
    std::vector<Row> rows_;
    std::function<std::string(const std::string&)> firstSuggestion_;
    mutable std::vector<std::optional<std::string>> suggestions_; // by row, once asked
};

class TextStatisticsWindow : public QDialog {
    Q_OBJECT
public:
    // text: the text box's whole text, read when counting.
    TextStatisticsWindow(QWidget* parent, WordStateSources sources,
                         std::function<std::string()> text);

    // With dictionaries or Hunspell: new words counted by the help they have, grouped
    // under their base forms, with their first suggestions. The help is asked for anew
    // each time (it may be reloaded).
    void SetWordHelp(std::function<WordHelp()> help) { help_ = std::move(help); }

    // Counts the text afresh.
    void Count();
    // Classifies the counted words again, in steps short enough for the window to stay
    // responsive: the vocabulary changed.
    void Reclassify();
    // The text changed since it was counted.
    void TextChanged();

    bool Counted() const { return table_ != nullptr; }
    bool Classifying() const { return classification_ != nullptr; }
    const TextStatistics& Statistics() const { return stats_; }
    // One line for the status bar: words, the known share, new words.
    QString Summary() const;
    // The selected new words (all of them when none is selected), one per line with its
    // count after a tab, as the Copy button puts them on the clipboard.
    QString NewWordsText() const;

    QLabel* lblCounts;
    QLabel* lblStale;
    QTableView* NewWordsView;
    QPushButton* btnCopy;
    QPushButton* btnRefresh;
    QPushButton* btnClose;

signals:
    // Counted or classified again.
    void statisticsChanged();
    // The user clicked a new word.
    void wordChosen(const NewWord& word);

private:
    void Show();
    void ClassifySome();

    WordStateSources sources_;
    std::function<std::string()> text_;
    std::function<WordHelp()> help_;
    std::unique_ptr<WordTable> table_;
    std::unique_ptr<Classification> classification_; // a reclassification under way
    QTimer* classifyTimer_;
    TextStatistics stats_;
    NewWordsModel* model_;
};
