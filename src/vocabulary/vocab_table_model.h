#pragma once
// The vocabulary as a table of word and translation, read straight from Vocab through
// a filter: nothing is copied. The view is given the rows in growing batches as it
// scrolls to the end of those it has (fetchMore), so a million rows open at once. The
// model only reads; changes go through the edit handler its window sets.
#include "vocabulary/vocab_search.h"

#include <QAbstractTableModel>
#include <functional>
#include <optional>
#include <string>

class VocabTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { WordColumn, TranslationColumn };
    explicit VocabTableModel(QObject* parent = nullptr);

    // Shows what the query (Windows-1252) finds.
    void SetFilter(std::string query, VocabMatch match);
    // Applies the filter again to the vocabulary as it is now.
    void Refresh();

    int EntryIndex(int row) const { return rows_.IndexAt(row); }
    // The rows the filter shows, also those not given to the view yet.
    int MatchCount() const { return rows_.Count(); }
    // Gives the view the rows up to this one, to make it current or scroll to it.
    void FetchUpTo(int row);
    // The row showing the entry (compared ignoring case), or -1.
    int RowOfEntry(std::string_view entry) const;
    // Every entry the window can show: all but the empty ones.
    int AllCount() const;

    // Changes the word or the translation of the entry at a vocabulary index; false
    // when the change is refused.
    using EditHandler = std::function<bool(int entryIndex, Column column, const std::string& text)>;
    void SetEditHandler(EditHandler handler) { edit_ = std::move(handler); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

private:
    void Apply();

    std::string query_;
    VocabMatch match_ = VocabMatch::WordStartsWith;
    VocabRows rows_;
    int fetched_ = 0; // the rows the view has
    // Built by the first "contains" search, kept and brought up to date while
    // "contains" is on.
    std::optional<ContainsIndex> containsIndex_;
    EditHandler edit_;
};
