/*
 * Lets the user pick a theme and an accent, shows a small preview of the pair and announces it
 * through themeChanged; the page restyles nothing but its own preview card. The two combo boxes
 * hold the state: the shown text is for labels, the item data is what gets sent. A change in
 * either box refreshes the preview and emits at once, the apply button emits the same pair again,
 * and reset returns both boxes to their first entries.
 */
#include "themepage.h"
#include "ui_themepage.h"

#include <QComboBox>

namespace {

// Reset sends these two values while moving both boxes to index 0, so they must equal the data of
// the first entries added in populateThemeOptions.
const QString kDefaultTheme = QStringLiteral("light");
const QString kDefaultAccent = QStringLiteral("#2563eb");

struct PreviewColors
{
    QString card;
    QString border;
    QString title;
    QString muted;
    QString miniPanel;
};

// Matches the name exactly, as themeColors does, so "Dark" or an empty name gets the light set.
// The braces fill the struct by position, and as each field is a QString, a swapped pair would
// still compile.
PreviewColors previewColorsFor(const QString &themeName)
{
    if (themeName == QLatin1String("soft"))
        return {"#f8fafc", "#d7e1ec", "#172033", "#64748b", "#eef4fb"};
    if (themeName == QLatin1String("dark"))
        return {"#111827", "#374151", "#f8fafc", "#cbd5e1", "#1f2937"};
    return {"#ffffff", "#dbe3ee", "#172033", "#64748b", "#f8fafc"};
}

} // namespace

ThemePage::ThemePage(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::ThemePage)
{
    // setupUi connects the two button slots by their names; connecting them
    // here as well would run each click twice.
    ui->setupUi(this);
    populateThemeOptions();

    // Connected only after the boxes are filled: adding the first item moves the index from -1 to
    // 0, which would otherwise run the slot on half-built lists.
    connect(ui->cmbThemeSelector, &QComboBox::currentIndexChanged, this, &ThemePage::onThemeSelectionChanged);
    connect(ui->cmbAccentSelector, &QComboBox::currentIndexChanged, this, &ThemePage::onThemeSelectionChanged);

    updatePreview();
}

ThemePage::~ThemePage()
{
    // Frees only the struct of pointers; the widgets are children of the page and go with it.
    delete ui;
}

void ThemePage::populateThemeOptions()
{
    ui->cmbThemeSelector->clear();
    ui->cmbThemeSelector->addItem(QStringLiteral("Light"), QStringLiteral("light"));
    ui->cmbThemeSelector->addItem(QStringLiteral("Soft Light"), QStringLiteral("soft"));
    ui->cmbThemeSelector->addItem(QStringLiteral("Dark"), QStringLiteral("dark"));

    ui->cmbAccentSelector->clear();
    ui->cmbAccentSelector->addItem(QStringLiteral("Blue"), QStringLiteral("#2563eb"));
    ui->cmbAccentSelector->addItem(QStringLiteral("Teal"), QStringLiteral("#0f9d8f"));
    ui->cmbAccentSelector->addItem(QStringLiteral("Purple"), QStringLiteral("#7c3aed"));
    ui->cmbAccentSelector->addItem(QStringLiteral("Orange"), QStringLiteral("#ea580c"));
    ui->cmbAccentSelector->addItem(QStringLiteral("Green"), QStringLiteral("#16a34a"));

    ui->cmbThemeSelector->setCurrentIndex(0);
    ui->cmbAccentSelector->setCurrentIndex(0);

    ui->lblThemeStatus->setText(QStringLiteral("Ready. Select a theme and accent, then click Apply Theme."));
}

QString ThemePage::selectedThemeName() const
{
    // With no current entry this gives an empty string, which themeColors treats as light.
    return ui->cmbThemeSelector->currentData().toString();
}

QString ThemePage::selectedAccentColor() const
{
    return ui->cmbAccentSelector->currentData().toString();
}

void ThemePage::updatePreview()
{
    const QString accent = selectedAccentColor();
    const PreviewColors p = previewColorsFor(selectedThemeName());

    // Set on the card, the sheet also reaches its children, picked out by object name. The border
    // fills both uses of %2, and the accent comes fifth, before the mini panel.
    ui->previewCard->setStyleSheet(
        QStringLiteral("QFrame#previewCard { background: %1; border: 1px solid %2; border-radius: 14px; }\n"
                       "QLabel#previewTitle { color: %3; font-size: 16px; font-weight: 700; }\n"
                       "QLabel#previewMuted { color: %4; font-size: 11px; }\n"
                       "QFrame#previewAccent { background: %5; border: none; border-radius: 6px; }\n"
                       "QFrame#previewMiniPanel { background: %6; border: 1px solid %2; border-radius: 10px; }")
            .arg(p.card, p.border, p.title, p.muted, accent, p.miniPanel));

    const QString themeText = ui->cmbThemeSelector->currentText();
    const QString accentText = ui->cmbAccentSelector->currentText();
    ui->lblPreviewName->setText(QStringLiteral("%1 Theme").arg(themeText));
    ui->lblPreviewAccent->setText(QStringLiteral("%1 Accent").arg(accentText));
    ui->lblCurrentTheme->setText(QStringLiteral("Selected: %1  •  Accent: %2").arg(themeText, accentText));
}

void ThemePage::onThemeSelectionChanged(int index)
{
    // The index may come from either box, so both are read afresh: Dark, then Teal, emits ("dark",
    // "#2563eb") and then ("dark", "#0f9d8f").
    Q_UNUSED(index);
    updatePreview();
    emit themeChanged(selectedThemeName(), selectedAccentColor());
    ui->lblThemeStatus->setText(QStringLiteral("✓ Theme applied automatically: %1  •  Accent: %2")
                                    .arg(ui->cmbThemeSelector->currentText(), ui->cmbAccentSelector->currentText()));
}

void ThemePage::on_btnApplyTheme_clicked()
{
    emit themeChanged(selectedThemeName(), selectedAccentColor());
    ui->lblThemeStatus->setText(QStringLiteral("✓ Theme applied: %1  •  Accent: %2")
                                    .arg(ui->cmbThemeSelector->currentText(), ui->cmbAccentSelector->currentText()));
}

void ThemePage::on_btnResetTheme_clicked()
{
    // Quietly, so the reset is sent once and not as two automatic changes.
    const bool themeBlocked = ui->cmbThemeSelector->blockSignals(true);
    const bool accentBlocked = ui->cmbAccentSelector->blockSignals(true);
    ui->cmbThemeSelector->setCurrentIndex(0);
    ui->cmbAccentSelector->setCurrentIndex(0);
    // Puts back the earlier blocking state instead of plain false, so a block set elsewhere
    // survives.
    ui->cmbThemeSelector->blockSignals(themeBlocked);
    ui->cmbAccentSelector->blockSignals(accentBlocked);

    emit themeChanged(kDefaultTheme, kDefaultAccent);
    ui->lblThemeStatus->setText(QStringLiteral("✓ Theme reset to Light with Blue accent."));
    // Needed here because the blocked boxes did not run onThemeSelectionChanged, which otherwise
    // refreshes the preview.
    updatePreview();
}
