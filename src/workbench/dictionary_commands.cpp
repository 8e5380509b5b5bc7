// The dictionaries and Hunspell's morphology in the main window: loading them once the
// window is painted, the dictionary pane that follows the picked word (Options >
// "Dictionary &pane", kept in "appconfig.ini"), Options > "&Dictionaries...", and the
// picked word spoken.
#include "common/app_path.h"
#include "common/text.h"
#include "data/config.h"
#include "data/config_names.h"
#include "data/vocab.h"
#include "data/window_rules.h"
#include "dictionary/hunspell_choice.h"
#include "mainwindow/main_window.h"
#include "widgets/error_report.h"
#include "widgets/message_box.h"
#include "widgets/text_box.h"
#include "widgets/vocab_events.h"
#include "widgets/win1252.h"
#include "workbench/dictionaries_window.h"
#include "workbench/dictionary_pane.h"
#include "workbench/replacement_rules.h"
#include "workbench/speech.h"
#include "workbench/text_statistics_window.h"
#include "workbench/word_help_source.h"
#include "workbench/word_highlighter.h"

#include <QEvent>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QShortcut>
#include <QStatusBar>
#include <QTimer>
#include <algorithm>
#include <functional>

namespace {

// The pane's width when it opens, and the width the text keeps beside it: the window
// grows when the text would have less.
constexpr int kPaneWidth = 300;
constexpr int kTextWidth = 598;
// The loading starts once the text box has been painted, so the window comes first; at
// the latest this long after start-up (a window started minimized is not painted).
constexpr int kLoadStartsAtTheLatestMs = 300;

// Runs a job once, after the first paint of the widget it watches.
class AfterFirstPaint : public QObject {
public:
    AfterFirstPaint(QWidget* watched, std::function<void()> job)
        : QObject(watched), job_(std::move(job)) {
        watched->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, this, [this] { // once this paint is done
                job_();
                deleteLater();
            });
        }
        return false;
    }

private:
    std::function<void()> job_;
};

bool PaneOn(std::string value) {
    value = LCase(Trim(value));
    return value == "on" || value == "1" || value == "yes" || value == "true";
}

} // namespace

void TfrmMain::BuildDictionaryMenus() {
    MenuItem3->addSeparator();
    mnuDictionaries = MenuItem3->addAction(QStringLiteral("&Dictionaries..."));
    mnuDictionaries->setObjectName(QStringLiteral("mnuDictionaries"));
    mnuDictionaryPane = MenuItem3->addAction(QStringLiteral("Dictionary &pane"));
    mnuDictionaryPane->setObjectName(QStringLiteral("mnuDictionaryPane"));
    mnuDictionaryPane->setCheckable(true);
}

void TfrmMain::SetUpDictionaries() {
    HelpSource = new WordHelpSource(this);
    HelpSource->SetWarmUpFile([this] {
        return textFileName_.empty() ? DataFilePath(kDefaultTextFileName) : textFileName_;
    });
    HelpSource->ReadChoice(*AppConfig);
    const std::string stored =
        AppConfig->ReadString(kDictionaryPaneSection, kDictionaryPaneShownKey, "");
    paneShownStored_ = stored.empty() ? !HelpSource->Choice().Empty() : PaneOn(stored);
    if (paneShownStored_) {
        // A first start: the window opens wide enough for the text and the pane. A saved
        // place already holds the width the user gave it.
        SavedPlace saved;
        if (!ReadSavedPlace(*AppConfig, saved)) resize(width() + kPaneWidth, height());
        ShowDictionaryPane(true);
    }
    mnuDictionaryPane->setChecked(paneShownStored_);

    frmStatistics->SetWordHelp([this] { return HelpSource->Help(); });

    const auto on = GuardedConnector(this);
    on(mnuDictionaries, &QAction::triggered, [this] { mnuDictionariesClick(); });
    on(mnuDictionaryPane, &QAction::toggled, [this] { mnuDictionaryPaneClick(); });
    on(new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P), this), &QShortcut::activated,
       [this] { SpeakPickedWord(); });
    on(this, &TfrmMain::wordPicked, [this] { ShowPickedWordInPane(); });
    on(&VocabEvents::Instance(), &VocabEvents::changed, [this] { ShowPickedWordInPane(); });
    on(HelpSource, &WordHelpSource::changed, [this] {
        WordMarks->Invalidate();
        frmStatistics->Reclassify();
        ShowBaseFormHint();
        ShowPickedWordInPane();
    });
    on(HelpSource, &WordHelpSource::problem,
       [this](const QString& text) { StatusBar1->showMessage(text, 15000); });

    // The dictionaries at once, on the other core: a few tens of milliseconds. Hunspell
    // after the window, beside the vocabulary.
    HelpSource->StartLoadingDictionaries();
    new AfterFirstPaint(memMainTextBox->viewport(), [this] { HelpSource->StartLoading(); });
    QTimer::singleShot(kLoadStartsAtTheLatestMs, HelpSource,
                       [this] { HelpSource->StartLoading(); });
}

void TfrmMain::SaveDictionarySettings() {
    const bool shown = mnuDictionaryPane->isChecked();
    if (shown == paneShownStored_) return;
    AppConfig->WriteString(kDictionaryPaneSection, kDictionaryPaneShownKey, shown ? "on" : "off");
    paneShownStored_ = shown;
}

void TfrmMain::ShowDictionaryPane(bool shown) {
    if (!dockDictionary) {
        if (!shown) return;
        dockDictionary = new DictionaryPane(this);
        addDockWidget(Qt::RightDockWidgetArea, dockDictionary);
        resizeDocks({dockDictionary}, {kPaneWidth}, Qt::Horizontal);
        const auto on = GuardedConnector(this);
        on(dockDictionary, &DictionaryPane::translationClicked,
           [this](const std::string& translation) { Edit1->setText(toQt(translation)); });
        // As "A&dd translation" records it.
        on(dockDictionary, &DictionaryPane::translationChosen,
           [this](const std::string& translation) {
               Edit1->setText(toQt(translation));
               Button1Click();
           });
        on(dockDictionary, &DictionaryPane::speakClicked, [this] { SpeakPickedWord(); });
        // Its own close button unchecks the menu item.
        on(dockDictionary->toggleViewAction(), &QAction::toggled, [this](bool visible) {
            if (!visible && isVisible()) mnuDictionaryPane->setChecked(false);
        });
    }
    dockDictionary->setVisible(shown);
    if (shown) ShowPickedWordInPane();
    ShowBaseFormHint(); // the pane gives the base forms while it is shown
}

void TfrmMain::mnuDictionaryPaneClick() {
    const bool shown = mnuDictionaryPane->isChecked();
    const bool opening = shown && !(dockDictionary && dockDictionary->isVisible());
    if (opening && isVisible() && !isMaximized() && !isFullScreen()) {
        const int lacking = kTextWidth - (centralWidget()->width() - kPaneWidth);
        const int room = screen() ? screen()->availableGeometry().width() : width() + lacking;
        if (lacking > 0) resize(std::min(room, width() + lacking), height());
    }
    ShowDictionaryPane(shown);
}

void TfrmMain::ShowPickedWordInPane() {
    if (!dockDictionary || !dockDictionary->isVisible()) return;
    const WordHelp help = HelpSource->Help();
    DictionaryPane::Content content;
    content.word = PickedWord();
    if (IsTranslatableWord(content.word)) {
        content.lookup = LookUpWord(help, content.word);
        HelpSource->Report(content.lookup.errors);
        content.baseForms = BaseFormLines(help, content.word, Vocab);
    }
    if (help.dictionaries)
        for (std::size_t i = 0; i < help.dictionaries->Size(); ++i)
            content.dictionaryNames.push_back(help.dictionaries->Dictionary(i).NameUtf8());
    content.dictionariesLoading = HelpSource->Loading();
    dockDictionary->Show(content);
}

void TfrmMain::SpeakPickedWord() {
    if (!IsTranslatableWord(PickedWord())) return;
    if (!Speak(PickedWord(), SpeechVoice(HelpSource->Choice())))
        ShowMessage(this, SpeechMissingText());
}

void TfrmMain::mnuDictionariesClick() {
    DictionariesWindow window(this, HelpSource->Choice(), DataFilePath(kDictionariesFolderName));
    if (window.exec() != QDialog::Accepted) return;
    // Only a change is written: a user who looked and left keeps the file as it was.
    const WordHelpChoice& before = HelpSource->Choice();
    const std::vector<DictionaryChoice> dictionaries = window.ChosenDictionaries();
    if (dictionaries != before.dictionaries) WriteDictionaryChoice(*AppConfig, dictionaries);
    std::vector<std::string> hunspellBefore;
    for (const HunspellDictionaryFiles& d : before.hunspell) hunspellBefore.push_back(d.name);
    const std::vector<std::string> hunspell = window.ChosenHunspell();
    if (hunspell != hunspellBefore) WriteChosenHunspellNames(*AppConfig, hunspell);
    HelpSource->Load(*AppConfig);
    ShowPickedWordInPane();
}
