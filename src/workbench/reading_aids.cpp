// The reading aids of the main window: the word states in the text box (Options >
// "&Highlight words"), the text statistics (Options > "Text &statistics...", and the
// status bar's summary after an open), and their setting in "appconfig.ini".
#include "common/text.h"
#include "data/config.h"
#include "data/config_names.h"
#include "data/vocab.h"
#include "desktop/window_place.h"
#include "mainwindow/main_window.h"
#include "widgets/error_report.h"
#include "widgets/text_box.h"
#include "widgets/vocab_events.h"
#include "workbench/text_statistics_window.h"
#include "workbench/word_help_source.h"
#include "workbench/word_highlighter.h"

#include <QLabel>
#include <QMenu>
#include <QStatusBar>
#include <QTimer>

namespace {

// Where the word states come from: the current text's fixed translations, as the
// translation pass looks them up, and the vocabulary; for new words, the dictionaries
// and Hunspell when they are there.
WordStateSources ProgramWordStates() {
    return {
        [](std::string_view word) {
            return FileConfig &&
                   !TrimView(FileConfig->ReadString(kAlwaysTranslateSection, word, "")).empty();
        },
        [](std::string_view lowerWord) { return !Vocab.TranslationsOf(lowerWord).empty(); },
        [](std::string_view lowerWord) {
            return KnownThroughItsBaseForm(CurrentWordHelp(), lowerWord, Vocab);
        },
        [](std::string_view lowerWord) {
            return HasDictionarySuggestionFor(CurrentWordHelp(), lowerWord);
        },
    };
}

// "off" switches the highlighting off; anything else, or nothing, leaves it on.
bool HighlightingOn(std::string value) {
    value = LCase(Trim(value));
    return value != "off" && value != "0" && value != "no" && value != "false";
}

} // namespace

void TfrmMain::BuildReadingAidMenus() {
    MenuItem3->addSeparator();
    mnuHighlightWords = MenuItem3->addAction(QStringLiteral("&Highlight words"));
    mnuHighlightWords->setObjectName(QStringLiteral("mnuHighlightWords"));
    mnuHighlightWords->setCheckable(true);
    mnuTextStatistics = MenuItem3->addAction(QStringLiteral("Text &statistics..."));
    mnuTextStatistics->setObjectName(QStringLiteral("mnuTextStatistics"));
}

void TfrmMain::SetUpReadingAids() {
    StatusHint = new QLabel(StatusBar1);
    StatusHint->setObjectName(QStringLiteral("StatusHint"));
    StatusHint->setTextFormat(Qt::PlainText);
    // A long hint is cut at the window's edge instead of widening the window.
    StatusHint->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    StatusBar1->addWidget(StatusHint, 1);
    StatusStatistics = new QLabel(StatusBar1);
    StatusStatistics->setObjectName(QStringLiteral("StatusStatistics"));
    StatusBar1->addPermanentWidget(StatusStatistics);

    WordMarks = new WordHighlighter(memMainTextBox, ProgramWordStates());
    frmStatistics = new TextStatisticsWindow(this, ProgramWordStates(),
                                             [this] { return memMainTextBox->Text(); });
    OpenInsideScreen(frmStatistics, this);

    highlightWordsStored_ =
        HighlightingOn(AppConfig->ReadString(kHighlightingSection, kHighlightWordsKey, "on"));
    mnuHighlightWords->setChecked(highlightWordsStored_);
    WordMarks->SetEnabled(highlightWordsStored_);

    const auto on = GuardedConnector(this);
    on(mnuHighlightWords, &QAction::toggled, [this] { mnuHighlightWordsClick(); });
    on(mnuTextStatistics, &QAction::triggered, [this] { mnuTextStatisticsClick(); });
    on(&VocabEvents::Instance(), &VocabEvents::changed, [this] {
        WordMarks->Invalidate();
        frmStatistics->Reclassify();
    });
    on(memMainTextBox, &QPlainTextEdit::textChanged, [this] { frmStatistics->TextChanged(); });
    on(frmStatistics, &TextStatisticsWindow::statisticsChanged,
       [this] { StatusStatistics->setText(frmStatistics->Summary()); });
    on(frmStatistics, &TextStatisticsWindow::wordChosen, [this](const NewWord& word) {
        const std::size_t at = FindPassWord(memMainTextBox->Text(), word.word, word.firstOffset);
        if (at != std::string_view::npos) PickWordAtOffset(static_cast<int>(at));
    });
    on(this, &TfrmMain::wordPicked, [this] { ShowBaseFormHint(); });
}

void TfrmMain::SaveReadingAidSettings() {
    const bool on = mnuHighlightWords->isChecked();
    if (on == highlightWordsStored_) return;
    AppConfig->WriteString(kHighlightingSection, kHighlightWordsKey, on ? "on" : "off");
    highlightWordsStored_ = on;
}

void TfrmMain::mnuHighlightWordsClick() { WordMarks->SetEnabled(mnuHighlightWords->isChecked()); }

void TfrmMain::mnuTextStatisticsClick() {
    frmStatistics->Count();
    frmStatistics->show();
    frmStatistics->raise();
    frmStatistics->activateWindow();
}

// On the next turn of the event loop, so the opened text shows first.
void TfrmMain::ShowTextStatisticsSummary() {
    QTimer::singleShot(0, this, Guarded(this, [this] { frmStatistics->Count(); }));
}

void TfrmMain::PickWordAtOffset(int offset) {
    // The caret after the word's first character: a press there picks the word.
    memMainTextBox->SetSelStart(offset + 1);
    Memo1MouseDown(Qt::LeftButton, Qt::NoModifier, QPoint());
}
