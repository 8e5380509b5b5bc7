// The choice dialog's dictionary suggestions: below the answer-once box, what the
// dictionaries and the base forms offer for the word. Selecting one puts it into
// "&New:", Enter on it adds it as "&Add" does; so a new word is answered with Down
// (from the empty list of known translations into the suggestions), Enter, Enter. The
// list and the room it takes are there only while dictionaries or Hunspell are.
#include "data/vocab.h"
#include "translation/choice_dialog.h"
#include "widgets/list_box.h"
#include "widgets/win1252.h"
#include "workbench/word_help_source.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace {

constexpr int kCaptionHeight = 22; // the list's caption
constexpr int kListHeight = 96;    // about five rows
constexpr int kTranslationRole = Qt::UserRole + 1;

} // namespace

void TfrmAuto::BuildSuggestionList() {
    heightWithoutSuggestions_ = height();
    const int top = heightWithoutSuggestions_;
    lblSuggestions = new QLabel(QStringLiteral("D&ictionary suggestions"), this);
    lblSuggestions->setObjectName(QStringLiteral("lblSuggestions"));
    lblSuggestions->setGeometry(8, top, width() - 16, kCaptionHeight);
    lbxSuggestions = new ListBox(this);
    lbxSuggestions->setObjectName(QStringLiteral("lbxSuggestions"));
    lbxSuggestions->setAccessibleName(QStringLiteral("Dictionary suggestions"));
    lbxSuggestions->setFont(ListBox1->font());
    lbxSuggestions->setPalette(ListBox1->palette());
    lbxSuggestions->setGeometry(8, top + kCaptionHeight, width() - 16, kListHeight);
    lblSuggestions->setBuddy(lbxSuggestions);
    lbxSuggestions->installEventFilter(this);
    connect(lbxSuggestions, &ListBox::rowClicked, this,
            [this] { Run(&TfrmAuto::SuggestionClick); });
    connect(lbxSuggestions, &ListBox::rowDoubleClicked, this,
            [this] { Run(&TfrmAuto::SuggestionEnter); });
    QWidget::setTabOrder(chkEveryOccurrence, lbxSuggestions);
    lblSuggestions->hide();
    lbxSuggestions->hide();
    lbxSuggestions->setFocusPolicy(Qt::NoFocus); // out of the Tab order while hidden
}

void TfrmAuto::FillSuggestions(const std::string& word) {
    const WordHelp help = CurrentWordHelp();
    const bool shown = !help.Empty();
    lblSuggestions->setVisible(shown);
    lbxSuggestions->setVisible(shown);
    lbxSuggestions->setFocusPolicy(shown ? Qt::StrongFocus : Qt::NoFocus);
    resize(width(), heightWithoutSuggestions_ + (shown ? kCaptionHeight + kListHeight + 6 : 0));
    lbxSuggestions->clear();
    lbxSuggestions->setCurrentIndex(QModelIndex());
    if (!shown) return;
    std::vector<std::string> errors;
    const std::string_view bare = WithoutQuestionMarks(word);
    for (const ChoiceSuggestion& s : ChoiceSuggestions(help, word, Vocab, &errors)) {
        QString text = toQt(s.translation);
        if (!s.baseForm.empty())
            text += (s.baseForm == bare ? QStringLiteral("   (recorded for %1)")
                                        : QStringLiteral("   (base form %1)"))
                        .arg(toQt(s.baseForm));
        auto* row = new QListWidgetItem(text);
        row->setData(kTranslationRole, QByteArray::fromStdString(s.translation));
        lbxSuggestions->addItem(row);
    }
    if (WordHelpSource* source = ProgramWordHelp()) source->Report(errors);
}

void TfrmAuto::SuggestionClick() {
    const QListWidgetItem* row = lbxSuggestions->item(lbxSuggestions->SelectedRow());
    if (row) Edit1->setText(toQt(row->data(kTranslationRole).toByteArray().toStdString()));
}

void TfrmAuto::SuggestionEnter() {
    if (lbxSuggestions->SelectedRow() < 0) return;
    SuggestionClick();
    Button1Click();
    // The added row is selected there: the next Enter presses "O&K".
    ListBox1->setFocus(Qt::OtherFocusReason);
}

bool TfrmAuto::SuggestionKey(QObject* watched, QKeyEvent* key) {
    if (!lbxSuggestions->isVisible() || lbxSuggestions->count() == 0 ||
        key->modifiers() != Qt::NoModifier)
        return false;
    if (watched == ListBox1 && key->key() == Qt::Key_Down) {
        // Down goes on into the suggestions below an empty list, or from its last row.
        const int rows = ListBox1->count();
        if (rows > 0 && ListBox1->SelectedRow() != rows - 1) return false;
        lbxSuggestions->setFocus(Qt::TabFocusReason);
        lbxSuggestions->setCurrentRow(0);
        Run(&TfrmAuto::SuggestionClick);
        return true;
    }
    if (watched != lbxSuggestions) return false;
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        Run(&TfrmAuto::SuggestionEnter);
        return true;
    }
    if (key->key() == Qt::Key_Up && lbxSuggestions->currentRow() <= 0 && ListBox1->count() > 0) {
        ListBox1->setFocus(Qt::BacktabFocusReason);
        return true;
    }
    return false;
}
