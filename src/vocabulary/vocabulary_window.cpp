/*
 * A non-modal window over Vocab. The filter box and match list feed VocabTableModel::SetFilter;
 * Add, Delete and edits in a cell change Vocab through AddNewEntry, EmptyEntries and ReplaceEntry,
 * and then Publish announces and saves the change. Each model reset is bracketed by KeepCurrentRow
 * and RestoreCurrentRow, which carry current_ across it, so the selection follows an entry's text
 * rather than a row number, and the count label is renewed. Messages that would appear while a
 * cell editor commits go through the event loop, by Tell and by the edit handler's error report.
 */
#include "vocabulary/vocabulary_window.h"

#include "data/vocab.h"
#include "vocabulary/vocab_entries.h"
#include "widgets/error_report.h"
#include "widgets/layout_font.h"
#include "widgets/message_box.h"
#include "widgets/named.h"
#include "widgets/vocab_events.h"
#include "widgets/win1252.h"
#include "workbench/replacement_rules.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <set>

namespace {

// Cell editors take only what Windows-1252 can hold, like every edit box.
class Cp1252Delegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Only line-edit editors get the validator, which is parented to the editor and goes with it.
    // Any other editor is returned unchanged.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto* line = qobject_cast<QLineEdit*>(editor))
            line->setValidator(new Cp1252Validator(line));
        return editor;
    }
};

// Only the problems a typed entry can have get a text. Unmappable, TooLong and None give an empty
// string.
QString ProblemText(EntryProblem problem) {
    switch (problem) {
    case EntryProblem::EmptyWord:
        return QStringLiteral("The word is empty.");
    case EntryProblem::EmptyTranslation:
        return QStringLiteral("The translation is empty.");
    case EntryProblem::LineBreak:
        return QStringLiteral("An entry cannot hold a line break.");
    case EntryProblem::WordSeparator:
        return QStringLiteral("The word cannot hold \"]=\": the vocabulary file would read it "
                              "back as a shorter word.");
    case EntryProblem::Unmappable: // typed text holds only what Windows-1252 can
    case EntryProblem::TooLong:    // told by the import only
    case EntryProblem::None:
        break;
    }
    return {};
}

// The conflict is the entry already in the vocabulary, converted from Windows-1252 for display.
QString DuplicateText(const std::string& conflict) {
    return QStringLiteral("The vocabulary already holds %1, which differs from this entry "
                          "only in letter case.")
        .arg(toQt(conflict));
}

QString Count(int n) { return QLocale::system().toString(n); }

} // namespace

// The model must exist before BuildLayout hands it to the table, and the widgets must exist before
// WireEvents connects them. ShowCount fills the count label before the first reset.
VocabularyWindow::VocabularyWindow(QWidget* parent) : QDialog(parent) {
    setModal(false);
    model_ = new VocabTableModel(this);
    BuildLayout();
    WireEvents();
    ShowCount();
}

void VocabularyWindow::BuildLayout() {
    setObjectName(QStringLiteral("frmVocabulary"));
    setWindowTitle(QStringLiteral("Vocabulary"));
    setFont(LayoutFont("FreeSans", 13));
    resize(600, 480);
    auto* layout = new QVBoxLayout(this);

    auto* filterRow = new QHBoxLayout;
    auto* filterLabel = new QLabel(QStringLiteral("&Filter:"), this);
    edtFilter = Named(new QLineEdit(this), "edtFilter");
    edtFilter->setValidator(new Cp1252Validator(edtFilter));
    edtFilter->setClearButtonEnabled(true);
    edtFilter->installEventFilter(this); // Down goes on to the table
    filterLabel->setBuddy(edtFilter);
    cbxMatch = Named(new QComboBox(this), "cbxMatch");
    // FilterChange and btnShowPickedClick cast between the item index and VocabMatch, so an item
    // added here needs the same place among the VocabMatch values.
    cbxMatch->addItems({QStringLiteral("Word starts with"), QStringLiteral("Word is"),
                        QStringLiteral("Word or translation contains")});
    cbxMatch->setAccessibleName(QStringLiteral("Match"));
    btnShowPicked =
        Named(new QPushButton(QStringLiteral("Show &picked word"), this), "btnShowPicked");
    filterRow->addWidget(filterLabel);
    filterRow->addWidget(edtFilter, 1);
    filterRow->addWidget(cbxMatch);
    filterRow->addWidget(btnShowPicked);
    layout->addLayout(filterRow);

    tblEntries = Named(new QTableView(this), "tblEntries");
    // Fixed row heights, set before the model comes: the view never measures a million
    // rows, and the header does not visit each of them to size it.
    tblEntries->verticalHeader()->hide();
    tblEntries->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Each row is the font's height plus 6 pixels.
    tblEntries->verticalHeader()->setDefaultSectionSize(tblEntries->fontMetrics().height() + 6);
    tblEntries->setModel(model_);
    tblEntries->setItemDelegate(new Cp1252Delegate(tblEntries));
    tblEntries->setSelectionBehavior(QAbstractItemView::SelectRows);
    tblEntries->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Not a click on a selected row: that would open the cell for editing unasked, and
    // the Delete key meant for the entry would erase the cell's text instead.
    tblEntries->setEditTriggers(QAbstractItemView::DoubleClicked |
                                QAbstractItemView::EditKeyPressed);
    tblEntries->setWordWrap(false);
    tblEntries->setAlternatingRowColors(true);
    tblEntries->horizontalHeader()->setStretchLastSection(true);
    // The word column starts 220 pixels wide, and the translation column takes the rest.
    tblEntries->setColumnWidth(VocabTableModel::WordColumn, 220);
    layout->addWidget(tblEntries, 1);

    lblCount = Named(new QLabel(this), "lblCount");
    layout->addWidget(lblCount);

    auto* addRow = new QHBoxLayout;
    auto* wordLabel = new QLabel(QStringLiteral("&Word:"), this);
    edtWord = Named(new QLineEdit(this), "edtWord");
    edtWord->setValidator(new Cp1252Validator(edtWord));
    wordLabel->setBuddy(edtWord);
    auto* translationLabel = new QLabel(QStringLiteral("&Translation:"), this);
    edtTranslation = Named(new QLineEdit(this), "edtTranslation");
    edtTranslation->setValidator(new Cp1252Validator(edtTranslation));
    translationLabel->setBuddy(edtTranslation);
    btnAdd = Named(new QPushButton(QStringLiteral("&Add"), this), "btnAdd");
    btnDelete = Named(new QPushButton(QStringLiteral("&Delete"), this), "btnDelete");
    addRow->addWidget(wordLabel);
    addRow->addWidget(edtWord, 1);
    addRow->addWidget(translationLabel);
    addRow->addWidget(edtTranslation, 2);
    addRow->addWidget(btnAdd);
    addRow->addSpacing(12);
    addRow->addWidget(btnDelete);
    layout->addLayout(addRow);

    auto* statusRow = new QHBoxLayout;
    lblStatus = Named(new QLabel(this), "lblStatus");
    lblStatus->setTextFormat(Qt::PlainText);
    lblStatus->setMinimumHeight(lblStatus->fontMetrics().height()); // no jump when it fills
    // A long message is cut at the window's edge instead of widening the window.
    lblStatus->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    btnClose = Named(new QPushButton(QStringLiteral("Close"), this), "btnClose");
    statusRow->addWidget(lblStatus, 1);
    statusRow->addWidget(btnClose);
    layout->addLayout(statusRow);
    // Enter belongs to the boxes (Add, a cell's edit), never to a button of the window.
    for (QPushButton* b : {btnShowPicked, btnAdd, btnDelete, btnClose}) b->setAutoDefault(false);
    edtFilter->setFocus();
}

void VocabularyWindow::WireEvents() {
    const auto on = GuardedConnector(this);
    on(edtFilter, &QLineEdit::textChanged, [this] { FilterChange(); });
    // Every keystroke in the filter and every match change runs the filter again at once.
    on(cbxMatch, &QComboBox::currentIndexChanged, [this] { FilterChange(); });
    on(btnShowPicked, &QPushButton::clicked, [this] { btnShowPickedClick(); });
    on(btnAdd, &QPushButton::clicked, [this] { btnAddClick(); });
    // Enter in either box adds, the same as the Add button.
    on(edtWord, &QLineEdit::returnPressed, [this] { btnAddClick(); });
    on(edtTranslation, &QLineEdit::returnPressed, [this] { btnAddClick(); });
    on(btnDelete, &QPushButton::clicked, [this] { btnDeleteClick(); });
    connect(btnClose, &QPushButton::clicked, this, &QDialog::close);
    tblEntries->installEventFilter(this); // the Delete key
    model_->SetEditHandler(
        [this](int entryIndex, VocabTableModel::Column column, const std::string& text) {
            // The handler's result tells the model whether the edit was accepted. After an
            // exception it still returns true, and the exception_ptr is captured by value so it is
            // still there when the deferred report runs.
            try {
                return CommitEdit(entryIndex, column, text);
            } catch (...) { // the edit stays in memory; the report waits for the editor to close
                QTimer::singleShot(0, this, [this, error = std::current_exception()] {
                    ReportException(this, error);
                });
                return true;
            }
        });
    // Each reset of the model, whoever starts it, is bracketed, so the current entry survives a
    // refresh that moves its row.
    connect(model_, &QAbstractItemModel::modelAboutToBeReset, this, [this] { KeepCurrentRow(); });
    connect(model_, &QAbstractItemModel::modelReset, this, [this] { RestoreCurrentRow(); });
    // Changes made elsewhere (the panel, a translation pass, an import) show here too.
    connect(&VocabEvents::Instance(), &VocabEvents::changed, model_, [this] { model_->Refresh(); });
}

bool VocabularyWindow::eventFilter(QObject* watched, QEvent* event) {
    // Only key presses are handled here; everything else goes to QDialog as usual.
    if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    // Delete on the table runs the delete command and is consumed, so the view never gets the key.
    if (watched == tblEntries && key->matches(QKeySequence::Delete)) {
        Guarded(this, [this] { btnDeleteClick(); })();
        return true;
    }
    if (watched == edtFilter) {
        // Down and PageDown move to the table only when it has rows; with none, the key stays with
        // the filter box. The first row is made current only if the table has no current index
        // yet.
        if ((key->key() == Qt::Key_Down || key->key() == Qt::Key_PageDown) &&
            model_->rowCount() > 0) {
            tblEntries->setFocus();
            if (!tblEntries->currentIndex().isValid())
                tblEntries->selectionModel()->setCurrentIndex(model_->index(0, 0),
                                                              QItemSelectionModel::ClearAndSelect |
                                                                  QItemSelectionModel::Rows);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void VocabularyWindow::FilterChange() {
    // The text is converted to Windows-1252, and the match list's index is cast to its VocabMatch
    // value.
    model_->SetFilter(fromQt(edtFilter->text()), static_cast<VocabMatch>(cbxMatch->currentIndex()));
}

void VocabularyWindow::btnShowPickedClick() {
    if (!pickedWord_) {
        lblStatus->setText(
            QStringLiteral("No word is picked yet: click a word in the text first."));
        return;
    }
    // Setting the match and then the text fires FilterChange twice. For example, with "ab" typed
    // and "cat" picked, the first run filters WordIs "ab" and the second WordIs "cat", which is
    // the result shown.
    cbxMatch->setCurrentIndex(static_cast<int>(VocabMatch::WordIs));
    edtFilter->setText(*pickedWord_);
    tblEntries->setFocus();
}

void VocabularyWindow::btnAddClick() {
    const std::string word = fromQt(edtWord->text());
    const std::string translation = fromQt(edtTranslation->text());
    // A refused entry keeps both boxes filled so it can be corrected.
    if (const EntryProblem problem = CheckEntry(word, translation); problem != EntryProblem::None) {
        Tell(ProblemText(problem));
        return;
    }
    const std::string entry = MakeEntry(word, translation);
    const EntryChange change = AddNewEntry(Vocab, entry);
    if (change.outcome == EntryChange::Duplicate) {
        Tell(DuplicateText(change.conflict));
        return;
    }
    edtWord->clear();
    edtTranslation->clear();
    edtWord->setFocus();
    // current_ makes the refresh select the new entry. RowOfEntry, read after Refresh, tells
    // whether the filter shows it.
    current_ = entry;
    model_->Refresh();
    lblStatus->setText((model_->RowOfEntry(entry) >= 0
                            ? QStringLiteral("Added %1.")
                            : QStringLiteral("Added %1; the filter hides it."))
                           .arg(toQt(entry)));
    Publish();
}

void VocabularyWindow::btnDeleteClick() {
    // A set, so rows from overlapping ranges are counted once and come in ascending order.
    std::set<int> rows;
    for (const QItemSelectionRange& range : tblEntries->selectionModel()->selection())
        for (int row = range.top(); row <= range.bottom(); ++row) rows.insert(row);
    if (rows.empty()) return;
    // Only a deletion of several entries asks first, and the default answer is No.
    if (rows.size() > 1 &&
        AskQuestion(this,
                    QStringLiteral("Delete %1 entries from the vocabulary?")
                        .arg(Count(static_cast<int>(rows.size()))),
                    QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
        return;
    // The row after the deleted ones becomes current, so Delete can go on down the list.
    std::string next;
    // The next entry is the one after the last selected row, or else the one before the first.
    // With 10 rows, deleting rows {3,4} picks row 5, and deleting {8,9} picks row 7.
    if (*rows.rbegin() + 1 < model_->rowCount())
        next = Vocab.EntryAt(model_->EntryIndex(*rows.rbegin() + 1));
    else if (*rows.begin() > 0)
        next = Vocab.EntryAt(model_->EntryIndex(*rows.begin() - 1));
    std::vector<int> indexes;
    // Rows are turned into vocabulary indexes before anything changes, because the refresh
    // renumbers the rows.
    for (int row : rows) indexes.push_back(model_->EntryIndex(row));
    EmptyEntries(Vocab, indexes);
    lblStatus->setText(
        rows.size() == 1
            ? QStringLiteral("Deleted 1 entry.")
            : QStringLiteral("Deleted %1 entries.").arg(Count(static_cast<int>(rows.size()))));
    current_ = next;
    model_->Refresh();
    Publish();
}

bool VocabularyWindow::CommitEdit(int entryIndex, VocabTableModel::Column column,
                                  const std::string& text) {
    const std::string old(Vocab.EntryAt(entryIndex));
    // An old entry that SplitEntry cannot split refuses the edit, leaving the cell as it was.
    const auto parts = SplitEntry(old);
    if (!parts) return false;
    const bool wordEdit = column == VocabTableModel::WordColumn;
    // The edited column takes the new text, and the other half comes from the old entry.
    const std::string word = wordEdit ? text : std::string(parts->word);
    const std::string translation = wordEdit ? std::string(parts->translation) : text;
    if (const EntryProblem problem = CheckEntry(word, translation); problem != EntryProblem::None) {
        Tell(ProblemText(problem));
        return false;
    }
    // A new word is stored in lower case, as every addition stores it; a translation
    // edit leaves the word as the file has it.
    const std::string entry =
        wordEdit ? MakeEntry(word, translation) : TranslationEntry(word, translation);
    const EntryChange change = ReplaceEntry(Vocab, entryIndex, entry);
    if (change.outcome == EntryChange::Duplicate) {
        Tell(DuplicateText(change.conflict));
        return false;
    }
    // An outcome other than Duplicate or Changed still returns true, but nothing is shown,
    // announced or saved.
    if (change.outcome == EntryChange::Changed) {
        lblStatus->setText(QStringLiteral("Changed %1 to %2.").arg(toQt(old), toQt(entry)));
        // The table follows with the refresh VocabChanged() brings, once the editor has
        // closed: a reset of the model under an editor that is committing would close
        // it twice.
        current_ = entry;
        Publish();
    }
    return true;
}

void VocabularyWindow::Publish() {
    // Announced first, so the other windows follow, then saved.
    VocabChanged();
    SaveVocab();
}

void VocabularyWindow::Tell(const QString& message) {
    // The label changes at once, while the box waits for the event loop.
    lblStatus->setText(message);
    QTimer::singleShot(0, this, [this, message] { ShowMessage(this, message); });
}

void VocabularyWindow::KeepCurrentRow() {
    const QModelIndex index = tblEntries->currentIndex();
    // The column is always kept, so the restored row reopens in the same column.
    currentColumn_ = index.isValid() ? index.column() : 0;
    // An entry set by a command (add, delete, edit) wins over the row that is current now.
    if (!current_.empty()) return;
    if (index.isValid() && index.row() < model_->rowCount()) {
        const int entryIndex = model_->EntryIndex(index.row());
        // The row and the index are checked, so a row or index past the end leaves current_ empty.
        if (entryIndex < Vocab.EntryCount()) current_ = Vocab.EntryAt(entryIndex);
    }
}

void VocabularyWindow::RestoreCurrentRow() {
    // Renews the count label on each reset.
    ShowCount();
    const int row = current_.empty() ? -1 : model_->RowOfEntry(current_);
    // Cleared each time, so one command's entry applies to a single reset only.
    current_.clear();
    if (row < 0) return;
    // The view may not hold that row yet. For example, row 5000 may lie beyond the rows fetched so
    // far, so the model fetches up to it before it is indexed.
    model_->FetchUpTo(row);
    const QModelIndex index = model_->index(row, currentColumn_);
    tblEntries->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                             QItemSelectionModel::Rows);
    tblEntries->scrollTo(index);
}

void VocabularyWindow::ShowCount() {
    const int shown = model_->MatchCount(), all = model_->AllCount();
    // Shows "12 entries" when the filter hides nothing, and "3 of 12 entries" when it hides some.
    lblCount->setText(shown == all
                          ? QStringLiteral("%1 entries").arg(Count(all))
                          : QStringLiteral("%1 of %2 entries").arg(Count(shown), Count(all)));
}
