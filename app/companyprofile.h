/*
 * Declares the widget page on which the company record is edited together with the catalog of one
 * business type. The form inputs and the catalog inputs are two separate groups of child widget
 * pointers in one class.
 */
#ifndef COMPANYPROFILE_H
#define COMPANYPROFILE_H

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTextEdit;

// The company record (name, owner, GSTIN, contact, business type, tax system,
// currency) and the business catalog editor of the selected business type.
class CompanyProfile : public QWidget
{
    Q_OBJECT

public:
    explicit CompanyProfile(QWidget *parent = nullptr);
    ~CompanyProfile() override;

protected:
    // Qt calls this each time the widget is shown, not once per object, so what it does must bear
    // being repeated.
    void showEvent(QShowEvent *event) override;

private slots:
    void onSaveProfile();

private:
    void buildForm();
    void buildCatalogEditor(QWidget *card);
    void applyPageStyle();
    void loadBusinessTypes();
    void loadTaxSystems();
    void loadProfile();
    QString selectedBusinessType() const;

    void refreshCatalog();
    void addCatalogEntryClicked();
    void removeCatalogEntryClicked();

    // The pointers start null, so nothing may go through them before they are assigned.
    QLineEdit *m_txtCompanyName = nullptr;
    QLineEdit *m_txtOwnerName = nullptr;
    QComboBox *m_cmbBusinessType = nullptr;
    QComboBox *m_cmbTaxSystem = nullptr;
    QLineEdit *m_txtGSTIN = nullptr;
    QLineEdit *m_txtPhone = nullptr;
    QLineEdit *m_txtEmail = nullptr;
    QLineEdit *m_txtCurrencySymbol = nullptr;
    QTextEdit *m_txtAddress = nullptr;
    QPushButton *m_btnSaveProfile = nullptr;

    QLabel *m_catalogActiveBusiness = nullptr;
    QComboBox *m_catalogEntryType = nullptr;
    QLineEdit *m_catalogEntryInput = nullptr;
    QPushButton *m_catalogAddButton = nullptr;
    QTableWidget *m_catalogTable = nullptr;
    QPushButton *m_catalogRemoveButton = nullptr;
};

#endif // COMPANYPROFILE_H
