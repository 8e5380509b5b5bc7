#include "workbench/dictionaries_window.h"

#include "widgets/named.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace {

constexpr int kPathRole = Qt::UserRole;
enum Column { kName, kLanguages, kReverse, kFile, kColumns };

QString Utf8(const std::string& text) { return QString::fromUtf8(text.c_str()); }
QString FromPath(const std::string& path) {
    return QFile::decodeName(QByteArray::fromStdString(path));
}

// Moves the current row of a list or a tree one place up (-1) or down (+1).
template <class View, class Take, class Put>
void MoveCurrent(View* view, int by, int count, Take take, Put put) {
    const int row = view->currentIndex().row();
    const int to = row + by;
    if (row < 0 || to < 0 || to >= count) return;
    put(to, take(row));
}

} // namespace

DictionariesWindow::DictionariesWindow(QWidget* parent, const WordHelpChoice& choice,
                                       const std::string& userFolder)
    : QDialog(parent) {
    setObjectName(QStringLiteral("frmDictionaries"));
    setWindowTitle(QStringLiteral("Dictionaries"));
    resize(640, 480);
    auto* layout = new QVBoxLayout(this);

    auto* dictionariesCaption = new QLabel(
        QStringLiteral("&Dictionaries for translations, asked from the top (check the ones to "
                       "use; \"Reverse\" reads one from its translations to its headwords):"),
        this);
    dictionariesCaption->setWordWrap(true);
    layout->addWidget(dictionariesCaption);
    auto* dictionaryRow = new QGridLayout;
    lstDictionaries = Named(new QTreeWidget(this), "lstDictionaries");
    lstDictionaries->setColumnCount(kColumns);
    lstDictionaries->setHeaderLabels({QStringLiteral("Dictionary"), QStringLiteral("Languages"),
                                      QStringLiteral("Reverse"), QStringLiteral("File")});
    lstDictionaries->setRootIsDecorated(false);
    lstDictionaries->setAccessibleName(QStringLiteral("Dictionaries"));
    lstDictionaries->header()->setSectionResizeMode(kName, QHeaderView::Stretch);
    lstDictionaries->header()->setStretchLastSection(false);
    dictionariesCaption->setBuddy(lstDictionaries);
    // The chosen ones first, in their order, then the others as found.
    std::vector<DictionaryChoice> rows = choice.dictionaries;
    for (const DictionaryInfo& info : choice.available)
        if (std::none_of(rows.begin(), rows.end(),
                         [&](const DictionaryChoice& c) { return c.indexPath == info.indexPath; }))
            rows.push_back({info.indexPath, false});
    for (const DictionaryChoice& row : rows) {
        const auto info =
            std::find_if(choice.available.begin(), choice.available.end(),
                         [&](const DictionaryInfo& i) { return i.indexPath == row.indexPath; });
        auto* item = new QTreeWidgetItem(lstDictionaries);
        item->setText(kName, info != choice.available.end() ? Utf8(info->nameUtf8)
                                                            : FromPath(row.indexPath));
        if (info != choice.available.end() && !info->sourceLanguage.empty())
            item->setText(kLanguages,
                          Utf8(info->sourceLanguage + " \u2192 " + info->targetLanguage));
        item->setText(kFile, FromPath(row.indexPath));
        item->setToolTip(kFile, FromPath(row.indexPath));
        item->setData(kName, kPathRole, QByteArray::fromStdString(row.indexPath));
        const bool chosen = std::find(choice.dictionaries.begin(), choice.dictionaries.end(),
                                      row) != choice.dictionaries.end();
        item->setCheckState(kName, chosen ? Qt::Checked : Qt::Unchecked);
        item->setCheckState(kReverse, row.reverse ? Qt::Checked : Qt::Unchecked);
    }
    lstDictionaries->resizeColumnToContents(kLanguages);
    lstDictionaries->resizeColumnToContents(kReverse);
    dictionaryRow->addWidget(lstDictionaries, 0, 0, 3, 1);
    btnDictionaryUp = Named(new QPushButton(QStringLiteral("&Up"), this), "btnDictionaryUp");
    btnDictionaryDown = Named(new QPushButton(QStringLiteral("Do&wn"), this), "btnDictionaryDown");
    dictionaryRow->addWidget(btnDictionaryUp, 0, 1);
    dictionaryRow->addWidget(btnDictionaryDown, 1, 1);
    layout->addLayout(dictionaryRow, 3);

    auto* advice = new QLabel(
        QStringLiteral("Another language pair: install its FreeDict package (for example "
                       "<tt>sudo apt install dict-freedict-deu-eng</tt>), or put a dictionary's "
                       "two files (NAME.index and NAME.dict.dz) into <tt>%1</tt>; then open this "
                       "window again.")
            .arg(FromPath(userFolder).toHtmlEscaped()),
        this);
    advice->setWordWrap(true);
    advice->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(advice);

    auto* hunspellCaption = new QLabel(
        QStringLiteral("&Language of the texts: Hunspell dictionaries for base forms and "
                       "spelling, asked from the top:"),
        this);
    hunspellCaption->setWordWrap(true);
    layout->addWidget(hunspellCaption);
    auto* hunspellRow = new QGridLayout;
    lstHunspell = Named(new QListWidget(this), "lstHunspell");
    lstHunspell->setAccessibleName(QStringLiteral("Language of the texts"));
    hunspellCaption->setBuddy(lstHunspell);
    std::vector<HunspellDictionaryFiles> hunspell = choice.hunspell;
    for (const HunspellDictionaryFiles& d : choice.installedHunspell)
        if (std::find(hunspell.begin(), hunspell.end(), d) == hunspell.end()) hunspell.push_back(d);
    for (const HunspellDictionaryFiles& d : hunspell) {
        auto* item = new QListWidgetItem(Utf8(HunspellLanguageName(d.name) + " (" + d.name + ")"),
                                         lstHunspell);
        item->setData(kPathRole, QByteArray::fromStdString(d.name));
        const bool chosen =
            std::find(choice.hunspell.begin(), choice.hunspell.end(), d) != choice.hunspell.end();
        item->setCheckState(chosen ? Qt::Checked : Qt::Unchecked);
    }
    if (hunspell.empty())
        new QListWidgetItem(QStringLiteral("None installed (for Portuguese: sudo apt install "
                                           "hunspell-pt-pt hunspell-pt-br)"),
                            lstHunspell);
    hunspellRow->addWidget(lstHunspell, 0, 0, 3, 1);
    btnHunspellUp = Named(new QPushButton(QStringLiteral("U&p"), this), "btnHunspellUp");
    btnHunspellDown = Named(new QPushButton(QStringLiteral("D&own"), this), "btnHunspellDown");
    hunspellRow->addWidget(btnHunspellUp, 0, 1);
    hunspellRow->addWidget(btnHunspellDown, 1, 1);
    layout->addLayout(hunspellRow, 2);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    const auto moveDictionary = [this](int by) {
        MoveCurrent(
            lstDictionaries, by, lstDictionaries->topLevelItemCount(),
            [this](int row) { return lstDictionaries->takeTopLevelItem(row); },
            [this](int row, QTreeWidgetItem* item) {
                lstDictionaries->insertTopLevelItem(row, item);
                lstDictionaries->setCurrentItem(item);
            });
    };
    connect(btnDictionaryUp, &QPushButton::clicked, this, [=] { moveDictionary(-1); });
    connect(btnDictionaryDown, &QPushButton::clicked, this, [=] { moveDictionary(+1); });
    const auto moveHunspell = [this](int by) {
        MoveCurrent(
            lstHunspell, by, lstHunspell->count(),
            [this](int row) { return lstHunspell->takeItem(row); },
            [this](int row, QListWidgetItem* item) {
                lstHunspell->insertItem(row, item);
                lstHunspell->setCurrentItem(item);
            });
    };
    connect(btnHunspellUp, &QPushButton::clicked, this, [=] { moveHunspell(-1); });
    connect(btnHunspellDown, &QPushButton::clicked, this, [=] { moveHunspell(+1); });
}

std::vector<DictionaryChoice> DictionariesWindow::ChosenDictionaries() const {
    std::vector<DictionaryChoice> chosen;
    for (int i = 0; i < lstDictionaries->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = lstDictionaries->topLevelItem(i);
        if (item->checkState(kName) == Qt::Checked)
            chosen.push_back({item->data(kName, kPathRole).toByteArray().toStdString(),
                              item->checkState(kReverse) == Qt::Checked});
    }
    return chosen;
}

std::vector<std::string> DictionariesWindow::ChosenHunspell() const {
    std::vector<std::string> chosen;
    for (int i = 0; i < lstHunspell->count(); ++i) {
        const QListWidgetItem* item = lstHunspell->item(i);
        const QByteArray name = item->data(kPathRole).toByteArray();
        if (!name.isEmpty() && item->checkState() == Qt::Checked)
            chosen.push_back(name.toStdString());
    }
    return chosen;
}
