/*
 * Presents the filtered vocabulary as a two-column Qt table of word and translation, reading
 * entries straight from Vocab through the VocabRows of the current filter. SetFilter and Refresh
 * rebuild the rows inside a model reset. Rows then reach the view in doubling batches through
 * canFetchMore and fetchMore, so rowCount reports only the rows fetched so far. Edits go out
 * through edit_ with the vocabulary index, and only lines of the form [word]=translation can be
 * edited.
 */
#include "vocabulary/vocab_table_model.h"

#include "data/vocab.h"
#include "vocabulary/vocab_entries.h"
#include "widgets/win1252.h"

#include <algorithm>

namespace {
constexpr int kFirstRows = 1000; // the view's first batch; each next one doubles what it has
}

VocabTableModel::VocabTableModel(QObject* parent) : QAbstractTableModel(parent) { Apply(); }

void VocabTableModel::SetFilter(std::string query, VocabMatch match) {
    query_ = std::move(query);
    match_ = match;
    if (match_ != VocabMatch::Contains) containsIndex_.reset(); // its memory back
    Apply();
}

void VocabTableModel::Refresh() { Apply(); }

void VocabTableModel::Apply() {
    beginResetModel();
    // The index follows a change of the vocabulary by folding the chunks it made.
    if (match_ == VocabMatch::Contains && !query_.empty()) {
        if (!containsIndex_) containsIndex_.emplace();
        containsIndex_->Update(Vocab);
    }
    rows_ = FilterVocab(Vocab, query_, match_, containsIndex_ ? &*containsIndex_ : nullptr);
    // After a reset only the first batch is present; the rest comes through fetchMore.
    fetched_ = std::min(rows_.Count(), kFirstRows);
    endResetModel();
}

bool VocabTableModel::canFetchMore(const QModelIndex& parent) const {
    return !parent.isValid() && fetched_ < rows_.Count();
}

void VocabTableModel::fetchMore(const QModelIndex& parent) {
    // With fetched_ at 1000 this asks for row 1999, which makes 2000 rows present; the next call
    // makes 4000, and so on up to the row count.
    if (canFetchMore(parent)) FetchUpTo(2 * fetched_ - 1); // the batches double
}

void VocabTableModel::FetchUpTo(int row) {
    // At least row + 1 rows, never fewer than the first batch and never more than there are. New
    // rows are always appended after the ones already fetched.
    const int upTo = std::min(rows_.Count(), std::max(row + 1, kFirstRows));
    if (upTo <= fetched_) return;
    beginInsertRows({}, fetched_, upTo - 1);
    fetched_ = upTo;
    endInsertRows();
}

int VocabTableModel::RowOfEntry(std::string_view entry) const {
    const int index = FindEntry(Vocab, entry);
    // The row may lie beyond the fetched ones; calling FetchUpTo with it makes the row present.
    return index < 0 ? -1 : rows_.RowOf(index);
}

int VocabTableModel::AllCount() const { return Vocab.EntryCount() - FirstShownEntry(Vocab); }

int VocabTableModel::rowCount(const QModelIndex& parent) const {
    // Only the fetched rows, not rows_.Count(), so the view asks for more as it scrolls.
    return parent.isValid() ? 0 : fetched_;
}

int VocabTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 2;
}

QVariant VocabTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rows_.Count()) return {};
    const int entryIndex = rows_.IndexAt(index.row());
    if (entryIndex >= Vocab.EntryCount()) return {}; // the vocabulary changed; a refresh follows
    const std::string_view entry = Vocab.EntryAt(entryIndex);
    const auto parts = SplitEntry(entry);
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        // Such a line shows whole in the word column, with an empty translation.
        if (!parts) return index.column() == WordColumn ? toQt(entry) : QString();
        return toQt(index.column() == WordColumn ? parts->word : parts->translation);
    case Qt::ToolTipRole:
        if (!parts)
            return QStringLiteral("This line of the vocabulary file is not of the form "
                                  "[word]=translation; it can be deleted but not edited.");
        return {};
    default:
        return {};
    }
}

QVariant VocabTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    // Rows are numbered from 1.
    if (orientation == Qt::Vertical) return section + 1;
    return section == WordColumn ? QStringLiteral("Word") : QStringLiteral("Translation");
}

Qt::ItemFlags VocabTableModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (!index.isValid() || index.row() >= rows_.Count()) return f;
    const int entryIndex = rows_.IndexAt(index.row());
    if (entryIndex < Vocab.EntryCount() && SplitEntry(Vocab.EntryAt(entryIndex)))
        f |= Qt::ItemIsEditable;
    return f;
}

bool VocabTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    // flags checks the row range and that the entry splits, so edit_ is only called for editable
    // entries; its result is returned as the outcome of the edit.
    if (role != Qt::EditRole || !edit_ || !(flags(index) & Qt::ItemIsEditable)) return false;
    return edit_(rows_.IndexAt(index.row()), static_cast<Column>(index.column()),
                 fromQt(value.toString()));
}
