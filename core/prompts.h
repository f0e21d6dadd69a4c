#ifndef PROMPTS_H
#define PROMPTS_H

#include <QMessageBox>
#include <QString>
#include <QStringList>

#include <memory>

class QDialog;
class QWidget;

// Every message box, file dialog and modal dialog of the program goes through
// here, so that a test can answer them instead of a person.
namespace Prompts {

using Button = QMessageBox::StandardButton;
using Buttons = QMessageBox::StandardButtons;

enum class Kind { Information, Warning, Critical, Question, OpenFile, SaveFile, Directory, Dialog,
                  Text, Item };

struct Request
{
    Kind kind = Kind::Information;
    QWidget *parent = nullptr;
    QString title;     // box title or dialog caption
    QString text;      // box text
    QString details;   // box details, shown on demand
    Buttons buttons = QMessageBox::NoButton;
    Button defaultButton = QMessageBox::NoButton;
    QString directory; // file dialogs: proposed folder or file
    QString filter;    // file dialogs: name filter
    QDialog *dialog = nullptr;
    QString value;      // text and item questions: the text or item offered first
    QStringList items;  // item questions: the choices, in order
};

// Answers requests in place of the real dialogs.
class Handler
{
public:
    virtual ~Handler() = default;
    // Message boxes: the button pressed. Dialogs: the dialog's result code.
    virtual int answer(const Request &request) = 0;
    // File dialogs: the chosen path, empty for cancel.
    virtual QString answerPath(const Request &request) = 0;
    // Text and item questions: the answer; *accepted false for cancel. A
    // handler that does not answer them cancels.
    virtual QString answerText(const Request &request, bool *accepted)
    {
        Q_UNUSED(request);
        *accepted = false;
        return QString();
    }
};

// The box a message of that kind is shown in when no handler answers: every
// text plain, as written, so a stored name never turns into markup, a
// heading or an image, and its line breaks stay. The first accepting button
// is the default unless defaultButton is one of buttons.
std::unique_ptr<QMessageBox> messageBox(Kind kind, QWidget *parent, const QString &title,
                                        const QString &text, Buttons buttons,
                                        Button defaultButton = QMessageBox::NoButton,
                                        const QString &details = QString());

// Makes every text of a box a page builds itself plain (its text and its
// informative text); call once its texts are set.
void setPlainTexts(QMessageBox *box);

// The text a page's status line shows: where the open books met damage,
// the program's short advice in place of SQLite's words, as boxes give it.
QString statusLineText(const QString &text);

void setHandler(Handler *handler);
Handler *handler();

// A box other than a question whose text carries SQLite's words for a
// damaged file, met by the open books, says in their place that the books'
// file is damaged, nothing of this was saved and how starting again mends it;
// what could not be done, written before those words, stays.
Button information(QWidget *parent, const QString &title, const QString &text,
                   Buttons buttons = QMessageBox::Ok);
Button warning(QWidget *parent, const QString &title, const QString &text,
               Buttons buttons = QMessageBox::Ok,
               Button defaultButton = QMessageBox::NoButton);
Button critical(QWidget *parent, const QString &title, const QString &text,
                Buttons buttons = QMessageBox::Ok,
                Button defaultButton = QMessageBox::NoButton);
// A box whose long part (a check's findings, a list of entries) lies in its
// details, shown on demand, so its text and its button stay on the screen.
Button information(QWidget *parent, const QString &title, const QString &text, const QString &details);
Button warning(QWidget *parent, const QString &title, const QString &text, const QString &details);
Button critical(QWidget *parent, const QString &title, const QString &text, const QString &details);
Button question(QWidget *parent, const QString &title, const QString &text,
                Buttons buttons = Buttons(QMessageBox::Yes | QMessageBox::No),
                Button defaultButton = QMessageBox::NoButton);

QString getOpenFileName(QWidget *parent, const QString &caption, const QString &dir,
                        const QString &filter = QString());
QString getSaveFileName(QWidget *parent, const QString &caption, const QString &dir,
                        const QString &filter = QString());
QString getExistingDirectory(QWidget *parent, const QString &caption, const QString &dir);

// A one-line text question (QInputDialog::getText, normal echo): the answer,
// with *accepted false when the user cancelled.
QString getText(QWidget *parent, const QString &title, const QString &label,
                const QString &text, bool *accepted);

// A choice from a fixed list (QInputDialog::getItem, not editable), starting
// at index current: the chosen text, with *accepted false when cancelled.
QString getItem(QWidget *parent, const QString &title, const QString &label,
                const QStringList &items, int current, bool *accepted);

// Runs a modal dialog (QDialog::exec in the program).
int execDialog(QDialog *dialog);

} // namespace Prompts

#endif // PROMPTS_H
