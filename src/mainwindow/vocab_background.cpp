// The vocabulary loaded on a worker thread while the window is already shown, and saved
// in the background after every addition.
#include "data/vocab.h"
#include "mainwindow/main_window.h"
#include "widgets/error_report.h"
#include "widgets/list_box.h"
#include "widgets/text_box.h"
#include "widgets/vocab_events.h"

#include <QAction>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

namespace {

constexpr int kStatusPanelWidth = 50;
// The load starts once the text box has been painted, so the window comes first; at
// the latest this long after start-up (a window started minimized is not painted).
constexpr int kLoadStartsAtTheLatestMs = 300;

// Starts the vocabulary's worker after the first paint of the widget it watches.
class StartLoadAfterPaint : public QObject {
public:
    explicit StartLoadAfterPaint(QWidget* watched) : QObject(watched) {
        watched->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, [] { RunVocabLoad(); }); // once this paint is done
        }
        return false;
    }
};

QString LoadingText(double share) {
    return QStringLiteral("Loading vocabulary\u2026 %1%").arg(static_cast<int>(share * 100));
}

} // namespace

void TfrmMain::StartLoadingVocabulary() {
    // A failed save is told on the GUI thread, unless the close is saving and reports
    // its own errors.
    SetVocabSaveFailureHandler([this](std::exception_ptr error) {
        QMetaObject::invokeMethod(
            this, [this, error] { ReportVocabSaveFailure(error); }, Qt::QueuedConnection);
    });
    try {
        const bool background = StartVocabLoad([this] {
            QMetaObject::invokeMethod(
                this, [this] { VocabularyLoaded(); }, Qt::QueuedConnection);
        });
        if (!background) {
            VocabChanged();
            return;
        }
    } catch (const FileError& e) {
        startupProblems_ << ErrorText(e);
        return;
    }
    new StartLoadAfterPaint(memMainTextBox->viewport());
    QTimer::singleShot(kLoadStartsAtTheLatestMs, this, [] { RunVocabLoad(); });
    vocabLoadTimer_ = new QTimer(this);
    connect(vocabLoadTimer_, &QTimer::timeout, this,
            [this] { StatusPanel0->setText(LoadingText(VocabLoadProgress())); });
    vocabLoadTimer_->start(100);
    ShowVocabularyLoading(true);
}

// Until the vocabulary is there, what would read or change it is disabled: the pass,
// adding and removing translations, the context menu's commands, the vocabulary window
// and the commands that import or export it. A pick still selects the word; its
// translations are listed once the vocabulary is loaded.
void TfrmMain::ShowVocabularyLoading(bool loading) {
    for (QWidget* w : std::initializer_list<QWidget*>{btnTranslate, btnRemove})
        w->setEnabled(!loading);
    // The context menu's commands also want a picked word: the menu sets them again when
    // it opens.
    for (QAction* a : {mnuAddNewTranslation, mnuTranslateAllAs, mnuVocabulary, mnuImportVocabulary,
                       mnuExportVocabulary, mnuExportGlossary})
        a->setEnabled(!loading);
    UpdateAddTranslation(); // also waits for a word and a translation
    if (loading) {
        StatusPanel0->setMinimumWidth(std::max(
            kStatusPanelWidth, StatusPanel0->fontMetrics().horizontalAdvance(LoadingText(1)) + 8));
        StatusPanel0->setText(LoadingText(VocabLoadProgress()));
    } else {
        StatusPanel0->setMinimumWidth(kStatusPanelWidth);
        StatusPanel0->clear();
    }
}

void TfrmMain::VocabularyLoaded() {
    if (!vocabLoadTimer_) return; // already finished (by the close)
    delete vocabLoadTimer_;
    vocabLoadTimer_ = nullptr;
    try {
        FinishVocabLoad();
    } catch (const FileError& e) {
        startupProblems_ << ErrorText(e);
    }
    ShowVocabularyLoading(false);
    VocabChanged();
    if (PickedWord() != "-") ListTranslationsOfPickedWord();
    if (reportProblemsWhenLoaded_) {
        reportProblemsWhenLoaded_ = false;
        ReportStartupProblems();
    }
}

void TfrmMain::ReportVocabSaveFailure(const std::exception_ptr& error) {
    if (!closing_) ReportException(this, error);
}

void TfrmMain::EndVocabularyWork() {
    try {
        FinishVocabLoad();
    } catch (const FileError&) {
        // Nobody is left to tell; the file is kept as it is.
    }
    WaitForVocabSaves();
    SetVocabSaveFailureHandler(nullptr);
}
