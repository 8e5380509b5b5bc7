/*
 * Shows a text's word counts and its new words in a dialog. Count builds a WordTable from the
 * text_ callback on a worker while the window keeps answering, classifies it at once and shows the
 * result. Reclassify reuses that table and classifies it again in 4 ms slices driven by a
 * zero-interval timer, replacing stats_ only when every word is done. Show turns stats_ into a
 * rich-text table of counts and fills NewWordsModel, grouping words by base form and adding a
 * Dictionary column when help_ offers morphology or dictionaries. A finished count emits
 * statisticsChanged, and picking a row emits wordChosen.
 */
#include "workbench/text_statistics_window.h"

#include "widgets/answering_wait.h"
#include "widgets/busy_cursor.h"
#include "widgets/win1252.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <chrono>

namespace {

// Numbers and percents follow the user's locale; Percent shows one decimal, so 0.8234 gives
// "82.3%" where the decimal mark is a point.
QString Number(std::int64_t n) { return QLocale().toString(static_cast<qlonglong>(n)); }

QString Percent(double share) { return QLocale().toString(share * 100.0, 'f', 1) + u'%'; }

} // namespace

// Without groups or a suggestion lookup, the list has one row per word and two columns.
void NewWordsModel::SetWords(std::vector<NewWord> words) { SetWords(std::move(words), {}, {}); }

void NewWordsModel::SetWords(std::vector<NewWord> words, std::vector<BaseFormGroup> groups,
                             std::function<std::string(const std::string&)> firstSuggestion) {
    beginResetModel();
    words_ = std::move(words);
    rows_.clear();
    // Rows hold indices into words_, so several words can share a row while each NewWord is kept
    // only once.
    if (groups.empty()) {
        for (std::size_t i = 0; i < words_.size(); ++i) rows_.push_back({{}, {i}, words_[i].count});
    } else {
        for (BaseFormGroup& group : groups) {
            Row row{std::move(group.base), std::move(group.words), 0};
            // A group's count is the sum of its words' counts.
            for (std::size_t i : row.words) row.count += words_[i].count;
            // A word that is its own base form, alone, reads as itself.
            if (row.words.size() == 1 && words_[row.words.front()].word == row.base)
                row.base.clear();
            rows_.push_back(std::move(row));
        }
    }
    firstSuggestion_ = std::move(firstSuggestion);
    // One empty cache slot per row; the suggestions of a former list are dropped with it.
    suggestions_.assign(rows_.size(), std::nullopt);
    endResetModel();
}

// The pointers lead into words_ and stay valid until the next SetWords replaces it.
std::vector<const NewWord*> NewWordsModel::WordsAt(int row) const {
    std::vector<const NewWord*> words;
    for (std::size_t i : rows_[static_cast<std::size_t>(row)].words) words.push_back(&words_[i]);
    return words;
}

int NewWordsModel::rowCount(const QModelIndex& parent) const {
    // A flat list: only the root has rows.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int NewWordsModel::columnCount(const QModelIndex& parent) const {
    // The Dictionary column exists only when a suggestion lookup was given.
    return parent.isValid() ? 0 : firstSuggestion_ ? 3 : 2;
}

QVariant NewWordsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const auto r = static_cast<std::size_t>(index.row());
    const Row& row = rows_[r];
    if (role == Qt::DisplayRole) {
        if (index.column() == 1) return Number(row.count);
        if (index.column() == 2) {
            // Looked up when first shown: a long list costs only the rows on screen.
            if (!suggestions_[r]) suggestions_[r] = firstSuggestion_(WordAt(index.row()).word);
            return toQt(*suggestions_[r]);
        }
        std::string caption;
        // The row's words are joined with ", " and led by the base form when there is one: base
        // "casa" with "casas" and "casinha" reads "casa: casas, casinha".
        for (std::size_t i : row.words) (caption += caption.empty() ? "" : ", ") += words_[i].word;
        return toQt(row.base.empty() ? caption : row.base + ": " + caption);
    }
    // Counts stand right-aligned.
    if (role == Qt::TextAlignmentRole && index.column() == 1)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant NewWordsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Only horizontal display captions are given; rows have no header text.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    if (section == 2) return QStringLiteral("Dictionary");
    return section == 0 ? QStringLiteral("New word") : QStringLiteral("Occurrences");
}

TextStatisticsWindow::TextStatisticsWindow(QWidget* parent, WordStateSources sources,
                                           std::function<std::string()> text)
    : QDialog(parent), sources_(std::move(sources)), text_(std::move(text)) {
    setObjectName(QStringLiteral("frmStatistics"));
    setWindowTitle(QStringLiteral("Text Statistics"));
    resize(420, 460);

    auto* layout = new QVBoxLayout(this);
    lblCounts = new QLabel(this);
    lblCounts->setObjectName(QStringLiteral("lblCounts"));
    lblCounts->setTextFormat(Qt::RichText);
    layout->addWidget(lblCounts);

    lblStale = new QLabel(
        QStringLiteral("The text has changed since it was counted: Refresh counts it again."),
        this);
    lblStale->setObjectName(QStringLiteral("lblStale"));
    lblStale->setWordWrap(true);
    lblStale->hide();
    layout->addWidget(lblStale);

    auto* listCaption =
        new QLabel(QStringLiteral("&New words, the most frequent first (a click picks the word "
                                  "in the text):"),
                   this);
    listCaption->setWordWrap(true);
    layout->addWidget(listCaption);
    model_ = new NewWordsModel(this);
    NewWordsView = new QTableView(this);
    NewWordsView->setObjectName(QStringLiteral("NewWordsView"));
    NewWordsView->setModel(model_);
    // Whole rows are selected and nothing can be edited: the list is read-only.
    NewWordsView->setSelectionBehavior(QAbstractItemView::SelectRows);
    NewWordsView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    NewWordsView->verticalHeader()->hide();
    // Rows of one height: a list of many thousand words scrolls without measuring each.
    NewWordsView->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Each row is the font's line height plus 6 pixels.
    NewWordsView->verticalHeader()->setDefaultSectionSize(NewWordsView->fontMetrics().height() + 6);
    NewWordsView->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    // A fixed width: fitting the column to its contents would measure every row.
    NewWordsView->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Fixed);
    // The width fits the header word plus 24 pixels.
    NewWordsView->horizontalHeader()->resizeSection(
        1, NewWordsView->fontMetrics().horizontalAdvance(QStringLiteral("Occurrences")) + 24);
    // The caption's mnemonic moves the focus to the list.
    listCaption->setBuddy(NewWordsView);
    layout->addWidget(NewWordsView, 1);

    auto* buttons = new QHBoxLayout;
    btnCopy = new QPushButton(QStringLiteral("&Copy"), this);
    btnCopy->setObjectName(QStringLiteral("btnCopy"));
    btnCopy->setToolTip(QStringLiteral("Copies the selected words, or all of them when none is "
                                       "selected, each with its count"));
    btnRefresh = new QPushButton(QStringLiteral("&Refresh"), this);
    btnRefresh->setObjectName(QStringLiteral("btnRefresh"));
    btnClose = new QPushButton(QStringLiteral("Close"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    // No button becomes the default when it has the focus, so none takes Enter as the dialog's
    // default.
    for (QPushButton* b : {btnCopy, btnRefresh, btnClose}) b->setAutoDefault(false);
    buttons->addWidget(btnCopy);
    buttons->addWidget(btnRefresh);
    buttons->addStretch(1);
    buttons->addWidget(btnClose);
    layout->addLayout(buttons);

    connect(btnCopy, &QPushButton::clicked, this,
            [this] { QApplication::clipboard()->setText(NewWordsText()); });
    connect(btnRefresh, &QPushButton::clicked, this, &TextStatisticsWindow::Count);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::close);
    // Both a click and an activation emit wordChosen with the row's word; an invalid index emits
    // nothing.
    const auto choose = [this](const QModelIndex& index) {
        if (index.isValid()) emit wordChosen(model_->WordAt(index.row()));
    };
    connect(NewWordsView, &QTableView::clicked, this, choose);
    connect(NewWordsView, &QTableView::activated, this, choose);

    // With interval 0 the timer fires on each turn of the event loop once started, running
    // ClassifySome until that stops it.
    classifyTimer_ = new QTimer(this);
    classifyTimer_->setInterval(0);
    connect(classifyTimer_, &QTimer::timeout, this, &TextStatisticsWindow::ClassifySome);
}

void TextStatisticsWindow::Count() {
    BusyCursor busy;
    // Cutting a large text into words takes a while: it is done on a worker thread, the
    // window answering meanwhile (and a reclassification it starts uses the old table).
    const std::string text = text_();
    std::unique_ptr<WordTable> table;
    RunWhileAnswering([&text, &table] { table = std::make_unique<WordTable>(text); });
    // Any stepwise reclassification is stopped and dropped before table_ is replaced, since a
    // Classification holds a reference to the table it walks.
    classifyTimer_->stop();
    classification_.reset();
    table_ = std::move(table);
    lblStale->hide();
    // This first classification runs in one go, not in steps.
    stats_ = Classify(*table_, sources_);
    Show();
    emit statisticsChanged();
}

void TextStatisticsWindow::Reclassify() {
    // Before the first Count there is nothing to reclassify.
    if (!table_) return;
    classification_ = std::make_unique<Classification>(*table_); // starts over
    // stats_ and the list keep the former result until ClassifySome finishes.
    classifyTimer_->start();
}

void TextStatisticsWindow::ClassifySome() {
    // A few milliseconds at a time: a large text's words take many turns of the event
    // loop, and the program answers the user in between.
    using Clock = std::chrono::steady_clock;
    const auto until = Clock::now() + std::chrono::milliseconds(4);
    bool done = false;
    while (!done && Clock::now() < until) done = classification_->Step(sources_, 256);
    // Not done yet: the timer calls again on the next turn.
    if (!done) return;
    classifyTimer_->stop();
    stats_ = classification_->Result();
    // The finished Classification is dropped; stats_ now holds a copy of its result.
    classification_.reset();
    Show();
    emit statisticsChanged();
}

void TextStatisticsWindow::TextChanged() {
    // The note appears only once something has been counted; Count hides it again.
    if (table_) lblStale->show();
}

void TextStatisticsWindow::Show() {
    // Without a help_ callback, a default WordHelp decides which rows and columns appear.
    const WordHelp help = help_ ? help_() : WordHelp{};
    // One HTML table row: caption, running count, distinct count.
    const auto line = [](const QString& caption, std::int64_t running, std::int64_t distinct) {
        return QStringLiteral("<tr><td>%1</td><td align=right>%2</td><td align=right>%3</td></tr>")
            .arg(caption, Number(running), Number(distinct));
    };
    const auto row = [&](const QString& caption, WordState s) {
        return line(caption, stats_.Running(s), stats_.DistinctIn(s));
    };
    const auto helped = [&](const QString& caption, NewWordHelp h) {
        return line(caption, stats_.NewRunning(h), stats_.NewDistinct(h));
    };
    // With dictionaries or Hunspell the new words are told apart by the help they have.
    QString newRows = row(QStringLiteral("New"), WordState::New);
    // With help, the single New row gives way to one row per kind of help: a base-form row with
    // morphology, a suggestion row with dictionaries, and in every case an unknown-anywhere row.
    if (!help.Empty()) {
        newRows.clear();
        if (help.morphology)
            newRows += helped(QStringLiteral("Known through a base form"), NewWordHelp::BaseForm);
        if (help.HasDictionaries())
            newRows += helped(QStringLiteral("New, with a dictionary suggestion"),
                              NewWordHelp::DictionarySuggestion);
        newRows += helped(QStringLiteral("New, unknown anywhere"), NewWordHelp::None);
    }
    // The ignored tokens get a line of their own only when there are some.
    lblCounts->setText(
        QStringLiteral("<table cellspacing=0 cellpadding=2>"
                       "<tr><th></th><th align=right>running</th><th align=right>distinct</th></tr>"
                       "<tr><td>Words</td><td align=right>%1</td><td align=right>%2</td></tr>")
            .arg(Number(stats_.words), Number(stats_.distinct)) +
        row(QStringLiteral("Known"), WordState::Known) +
        row(QStringLiteral("Fixed for this text"), WordState::Fixed) + newRows +
        row(QStringLiteral("Already translated"), WordState::Translated) +
        QStringLiteral("</table><p>%1 of the running words are known.</p>")
            .arg(Percent(stats_.KnownShare())) +
        (stats_.Running(WordState::Ignored) == 0
             ? QString()
             : QStringLiteral("<p>Not counted: %1 numbers and signs (without a letter).</p>")
                   .arg(Number(stats_.Running(WordState::Ignored)))));

    // The list keeps its place when the vocabulary changes under it.
    const int current = NewWordsView->currentIndex().row();
    if (help.Empty()) {
        model_->SetWords(stats_.newWords);
    } else {
        std::vector<BaseFormGroup> groups;
        if (help.morphology) {
            std::vector<std::string> words;
            for (const NewWord& w : stats_.newWords) words.push_back(w.word);
            // Groups are made only with morphology; otherwise `groups` stays empty and SetWords
            // gives one row per word.
            groups = GroupByBaseForm(words, *help.morphology);
        }
        std::function<std::string(const std::string&)> firstSuggestion;
        if (help.HasDictionaries())
            firstSuggestion = [helpNow = help_](const std::string& word) {
                DictionaryLookup lookup = LookUpWord(helpNow(), word, 1);
                return lookup.suggestions.empty() ? std::string() : lookup.suggestions.front();
            };
        model_->SetWords(stats_.newWords, std::move(groups), std::move(firstSuggestion));
        // The Dictionary column takes the spare width only when it exists.
        if (model_->columnCount() > 2)
            NewWordsView->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    }
    // The former current row is restored, or the last row when the list has shrunk: row 40 of a
    // list now 30 rows long becomes row 29.
    if (current >= 0 && model_->rowCount() > 0)
        NewWordsView->setCurrentIndex(model_->index(std::min(current, model_->rowCount() - 1), 0));
}

QString TextStatisticsWindow::Summary() const {
    const WordHelp help = help_ ? help_() : WordHelp{};
    if (help.Empty())
        return QStringLiteral("%1 words, %2 known, %3 new")
            .arg(Number(stats_.words), Percent(stats_.KnownShare()),
                 Number(stats_.Running(WordState::New)));
    // Words known through their base form are new to the pass, but not to the reader.
    const std::int64_t throughBaseForms = stats_.NewRunning(NewWordHelp::BaseForm);
    QString summary = QStringLiteral("%1 words, %2 known")
                          .arg(Number(stats_.words), Percent(stats_.KnownShare()));
    // The share is of all running words, and 0 when there are none: 45 of 900 gives 5.0%.
    if (help.morphology)
        summary += QStringLiteral(", %1 through base forms")
                       .arg(Percent(stats_.words == 0 ? 0.0
                                                      : static_cast<double>(throughBaseForms) /
                                                            static_cast<double>(stats_.words)));
    // Words known through base forms come off the new count: 135 new running words with 45 through
    // base forms show as 90 new.
    summary +=
        QStringLiteral(", %1 new").arg(Number(stats_.Running(WordState::New) - throughBaseForms));
    if (help.HasDictionaries())
        summary += QStringLiteral(" (%1 with a suggestion)")
                       .arg(Number(stats_.NewRunning(NewWordHelp::DictionarySuggestion)));
    return summary;
}

QString TextStatisticsWindow::NewWordsText() const {
    QList<int> rows;
    for (const QModelIndex& index : NewWordsView->selectionModel()->selectedRows())
        rows << index.row();
    // Selected rows are copied in list order, not in the order they were picked.
    std::sort(rows.begin(), rows.end());
    // With nothing selected, every row is copied.
    if (rows.isEmpty())
        for (int r = 0; r < model_->rowCount(); ++r) rows << r;
    QString text;
    // A grouped row gives one line per word, each with that word's own count rather than the row's
    // sum.
    for (int r : rows)
        for (const NewWord* w : model_->WordsAt(r))
            text += toQt(w->word) + u'\t' + QString::number(w->count) + u'\n';
    return text;
}
