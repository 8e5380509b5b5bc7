#pragma once
// "Text Statistics": how many words of the text are known, fixed, new or already
// translated, and the new words by frequency. The user copies the list, or clicks a
// word to pick its first new occurrence in the text. The window stays open beside the
// main window; a change of the vocabulary classifies the counted words again, a few at
// a time between other events, while an edit of the text only says so, since counting
// again reads the whole text.
#include "workbench/text_statistics_rules.h"

#include <QAbstractTableModel>
#include <QDialog>
#include <functional>
#include <memory>
#include <string>

class QLabel;
class QPushButton;
class QTableView;
class QTimer;

// The new words as a table of two columns: the word and how often it occurs.
class NewWordsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;
    void SetWords(std::vector<NewWord> words);
    const NewWord& WordAt(int row) const { return words_[static_cast<std::size_t>(row)]; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    std::vector<NewWord> words_;
};

class TextStatisticsWindow : public QDialog {
    Q_OBJECT
public:
    // text: the text box's whole text, read when counting.
    TextStatisticsWindow(QWidget* parent, WordStateSources sources,
                         std::function<std::string()> text);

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
    std::unique_ptr<WordTable> table_;
    std::unique_ptr<Classification> classification_; // a reclassification under way
    QTimer* classifyTimer_;
    TextStatistics stats_;
    NewWordsModel* model_;
};
