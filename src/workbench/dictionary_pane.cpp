#include "workbench/dictionary_pane.h"

#include "dictionary/dictionary_keys.h"
#include "widgets/colour_pairs.h"
#include "widgets/list_box.h"
#include "widgets/named.h"
#include "widgets/win1252.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// The translation a row stands for, in Windows-1252.
constexpr int kTranslationRole = Qt::UserRole + 1;
// The rows under a heading stand in by this much.
const QString kIndent = QStringLiteral("  ");
// The colours of the translation panel's lists.
const QColor kListBack(236, 233, 213);
const QColor kListText(0, 64, 128);

QString Utf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<int>(text.size()));
}

QString Headline(const DictionaryEntry& entry) {
    QString line = Utf8(entry.headwordUtf8);
    if (!entry.pronunciationUtf8.empty())
        line += QStringLiteral("  /") + Utf8(entry.pronunciationUtf8) + u'/';
    return line;
}

} // namespace

DictionaryPane::DictionaryPane(QWidget* parent)
    : QDockWidget(QStringLiteral("Dictionary"), parent) {
    setObjectName(QStringLiteral("DictionaryPane"));
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable |
                QDockWidget::DockWidgetFloatable);
    auto* client = new QWidget(this);
    auto* layout = new QVBoxLayout(client);
    layout->setContentsMargins(4, 2, 4, 4);
    auto* top = new QHBoxLayout;
    lblPaneWord = Named(new QLabel(client), "lblPaneWord");
    lblPaneWord->setTextFormat(Qt::PlainText);
    QFont bold = lblPaneWord->font();
    bold.setBold(true);
    lblPaneWord->setFont(bold);
    lblPaneWord->setAccessibleName(QStringLiteral("Word looked up"));
    btnSpeak = Named(new QPushButton(QStringLiteral("Spea&k"), client), "btnSpeak");
    btnSpeak->setAutoDefault(false);
    top->addWidget(lblPaneWord, 1);
    top->addWidget(btnSpeak);
    layout->addLayout(top);
    lbxEntries = Named(new ListBox(client), "lbxEntries");
    lbxEntries->setAccessibleName(QStringLiteral("Dictionary entries"));
    lbxEntries->setWordWrap(true);
    FixColours(lbxEntries, Surface::Base, kListBack, kListText);
    lbxEntries->installEventFilter(this);
    layout->addWidget(lbxEntries, 1);
    setWidget(client);
    setMinimumWidth(200);

    connect(btnSpeak, &QPushButton::clicked, this, &DictionaryPane::speakClicked);
    connect(lbxEntries, &ListBox::rowClicked, this, [this] {
        const std::string translation = TranslationAt(lbxEntries->SelectedRow());
        if (!translation.empty()) emit translationClicked(translation);
    });
    connect(lbxEntries, &ListBox::rowDoubleClicked, this, [this] {
        const std::string translation = TranslationAt(lbxEntries->SelectedRow());
        if (!translation.empty()) emit translationChosen(translation);
    });
}

std::string DictionaryPane::TranslationAt(int row) const {
    const QListWidgetItem* item = lbxEntries->item(row);
    return item ? item->data(kTranslationRole).toByteArray().toStdString() : std::string();
}

bool DictionaryPane::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lbxEntries && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            const std::string translation = TranslationAt(lbxEntries->SelectedRow());
            if (!translation.empty()) emit translationChosen(translation);
            return true;
        }
        // With nothing selected, the first arrow takes the nearest translation from the
        // current row on (the list starts with a heading, which cannot be taken).
        if ((key == Qt::Key_Down || key == Qt::Key_Up) && lbxEntries->SelectedRow() < 0) {
            const int step = key == Qt::Key_Down ? 1 : -1;
            int row = lbxEntries->currentRow();
            if (row < 0) row = step > 0 ? 0 : lbxEntries->count() - 1;
            while (row >= 0 && row < lbxEntries->count() && TranslationAt(row).empty()) row += step;
            if (row >= 0 && row < lbxEntries->count()) {
                lbxEntries->setCurrentRow(row);
                emit translationClicked(TranslationAt(row));
            }
            return true;
        }
    }
    return QDockWidget::eventFilter(watched, event);
}

void DictionaryPane::AddRow(const QString& text, Look look, const std::string& translation,
                            const QString& tip) {
    auto* row = new QListWidgetItem(text);
    QFont font = lbxEntries->font();
    font.setBold(look == Look::Heading);
    font.setItalic(look == Look::Message);
    row->setFont(font);
    if (look == Look::Translation) {
        row->setData(kTranslationRole, QByteArray::fromStdString(translation));
    } else {
        // Not a row to take: the arrow keys pass it by. Its text keeps the list's colours.
        row->setFlags(Qt::NoItemFlags);
        const QPalette::ColorRole role =
            look == Look::Heading ? QPalette::Text : QPalette::PlaceholderText;
        row->setForeground(lbxEntries->palette().brush(QPalette::Active, role));
    }
    if (!tip.isEmpty()) row->setToolTip(tip);
    lbxEntries->addItem(row);
}

void DictionaryPane::AddEntry(const DictionaryHit& hit, const Content& content) {
    const QString dictionary = hit.dictionary < content.dictionaryNames.size()
                                   ? Utf8(content.dictionaryNames[hit.dictionary])
                                   : QString();
    const QString whole = Utf8(hit.entry.textUtf8).trimmed();
    if (hit.reverse) {
        // Found among its translations: the headword is the suggestion.
        if (const auto headword = Cp1252FromUtf8(hit.entry.headwordUtf8))
            AddRow(kIndent + Headline(hit.entry), Look::Translation, *headword,
                   dictionary + QStringLiteral(", read in reverse:\n") + whole);
        return;
    }
    AddRow(Headline(hit.entry), Look::Heading, {}, dictionary);
    const bool numbered = hit.entry.senses.size() > 1;
    for (std::size_t s = 0; s < hit.entry.senses.size(); ++s) {
        const DictionarySense& sense = hit.entry.senses[s];
        const QString number = kIndent + (numbered ? QStringLiteral("%1. ").arg(s + 1) : QString());
        const QString under = QString(number.size(), u' '); // the sense's further rows
        QString tip = Utf8(sense.textUtf8);
        for (const std::string& note : sense.notesUtf8) tip += u'\n' + Utf8(note);
        if (sense.shortTranslations.empty()) {
            AddRow(number + Utf8(sense.textUtf8), Look::Note, {}, tip);
            continue;
        }
        for (std::size_t t = 0; t < sense.shortTranslations.size(); ++t) {
            const std::string& translation = sense.shortTranslations[t];
            AddRow((t == 0 ? number : under) + toQt(translation), Look::Translation, translation,
                   tip);
        }
    }
}

void DictionaryPane::Show(const Content& content) {
    lbxEntries->clear();
    // No row current either, so the first Down takes the first translation.
    lbxEntries->setCurrentIndex(QModelIndex());
    lblPaneWord->setText(toQt(content.word));
    btnSpeak->setEnabled(!content.word.empty() && content.word != "-");
    if (content.word.empty() || content.word == "-") return;

    const std::string bare(WithoutQuestionMarks(content.word));
    const auto addHitsOf = [&](const std::string& candidate) {
        bool reverseNoted = false;
        for (const DictionaryHit& hit : content.lookup.hits) {
            if (hit.lookedUp != candidate) continue;
            if (hit.reverse && !reverseNoted) {
                reverseNoted = true;
                AddRow(QStringLiteral("Read in reverse:"), Look::Note);
            }
            AddEntry(hit, content);
        }
    };
    if (content.lookup.hits.empty()) {
        if (!content.dictionaryNames.empty())
            AddRow(QStringLiteral("No entry for %1 in the chosen dictionaries").arg(toQt(bare)),
                   Look::Message);
        else if (content.dictionariesLoading)
            AddRow(QStringLiteral("Loading the dictionaries\u2026"), Look::Message);
    }
    addHitsOf(bare);
    for (const BaseFormLine& line : content.baseForms) {
        AddRow(toQt(BaseFormCaption(line)), Look::Heading);
        for (const std::string& translation : line.translations)
            AddRow(kIndent + toQt(translation), Look::Translation, translation,
                   QStringLiteral("Recorded for %1").arg(toQt(line.base)));
        addHitsOf(line.base);
    }
}
