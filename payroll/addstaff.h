/*
 * Declares a form page that builds its own widgets and registers one staff member at a time, its
 * button slots found by object name and not by explicit connects.
 */
#ifndef ADDSTAFF_H
#define ADDSTAFF_H

#include <QByteArray>
#include <QWidget>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

// Registers staff members with designation, salary, joining date and photo.
class AddStaff : public QWidget
{
    Q_OBJECT

public:
    explicit AddStaff(QWidget *parent = nullptr);
    ~AddStaff() override;

protected:
    void showEvent(QShowEvent *event) override;

private slots:
    void on_btnSelectPhoto_clicked();
    void on_btnClearForm_clicked();
    void on_btnRegisterStaff_clicked();

private:
    void buildUi();
    void applyPageStyle();
    void initializeForm();
    bool validateInput(QString *message, double *salary);
    void updatePhotoPreview(const QByteArray &bytes);

    QLineEdit *m_name = nullptr;
    QLineEdit *m_phone = nullptr;
    QLineEdit *m_aadhar = nullptr;
    QLineEdit *m_salary = nullptr;
    QComboBox *m_designation = nullptr;
    QDateEdit *m_joining = nullptr;
    QLabel *m_preview = nullptr;
    // The prepared photo as it is passed to the insert, empty without one; the preview shows a
    // scaled copy.
    QByteArray photoBytes;
};

#endif // ADDSTAFF_H
