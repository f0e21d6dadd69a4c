/*
 * Asks the user things through Qt's message boxes, file dialogs and input dialogs, or hands each
 * question to an installed handler that answers in their place. The public functions are thin:
 * message boxes meet in one function, file and folder choices in another, and the input and dialog
 * functions branch on the handler themselves. Before a message other than a question is shown or
 * handed over, its text is searched for SQLite's words for a damaged file, and advice replaces
 * them if the database is open. Status line texts go through the same search but are shortened
 * differently.
 */
#include "prompts.h"

#include "core/schema.h"

#include <QDebug>
#include <QDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace Prompts {

namespace {
// Null means the real dialogs are shown. Each prompt reads it afresh, so a change takes effect
// from the next prompt on.
Handler *g_handler = nullptr;

// SQLite's words for a damaged file (SQLITE_CORRUPT, SQLITE_NOTADB), as the
// driver's error text carries them.
const char *const kDamageWords[] = {"database disk image is malformed", "malformed database schema",
                                    "file is not a database", "file is encrypted or is not a database"};

// A text that tells of a file's damage or check in the program's own words
// already says what to do: start-up's, the upkeep's, a chosen backup's.
const char *const kToldWords[] = {"file is damaged", "integrity check"};

QString damageMetText()
{
    return QStringLiteral("The books' file is damaged, so Orvi-Q stopped here and nothing of this was "
                          "saved.\n\nClose Orvi-Q and start it again: it checks the file and mends the books "
                          "where it can.");
}

// Where SQLite's words for damage of the open books begin in a text; -1
// where it holds none, or tells of the damage in the program's own words.
qsizetype damageWordsAt(const QString &text)
{
    // With no books open (start-up refused the file) starting again mends
    // nothing.
    if (!databaseAvailable())
        return -1;
    // The earliest match of any phrase counts, not the first in the list, so that the text kept in
    // front of it holds none of SQLite's words.
    qsizetype at = -1;
    for (const char *words : kDamageWords) {
        const qsizetype found = text.indexOf(QLatin1String(words));
        if (found >= 0 && (at < 0 || found < at))
            at = found;
    }
    if (at < 0)
        return -1;
    // Found anywhere in the text, before or after SQLite's words, these leave the whole text as it
    // is. Case is ignored here because such a phrase may open a sentence, while SQLite's words are
    // matched exactly.
    for (const char *words : kToldWords) {
        if (text.contains(QLatin1String(words), Qt::CaseInsensitive))
            return -1;
    }
    return at;
}

// The text a box shows. Where the open books met damage, what could not be
// done stays and what to do stands in place of SQLite's words (kept in the
// log): a page or posting that meets damage rolls back whole, and a new
// start checks the file and mends it where it can.
QString shownText(Kind kind, const QString &text)
{
    // A question's words frame its answer.
    const qsizetype at = kind == Kind::Question ? -1 : damageWordsAt(text);
    if (at < 0)
        return text;
    // Only what stands before SQLite's words is kept; anything after them reaches the log alone.
    QString lead = text.left(at).trimmed();
    // A label of a word or two on a line of its own ("Actual Error:") goes
    // with the words it introduced.
    const qsizetype lastLine = lead.lastIndexOf(QLatin1Char('\n')) + 1;
    // For "Could not save.\nActual Error: file is not a database" the lead is "Could not
    // save.\nActual Error:" and lastLine is 16. "Actual Error:" holds one space, so it is cut and
    // "Could not save." remains. A lead of one line gives lastLine 0 and keeps its colon, since
    // cutting it would lose all that tells what failed.
    if (lastLine > 0 && lead.endsWith(QLatin1Char(':')) && lead.mid(lastLine).count(QLatin1Char(' ')) <= 1)
        lead = lead.left(lastLine).trimmed();
    qWarning().noquote() << "Damage met in the books' file:" << text;
    // The lead is empty when the text began with SQLite's words; the advice then stands alone,
    // without blank lines above it.
    return lead.isEmpty() ? damageMetText() : lead + QStringLiteral("\n\n") + damageMetText();
}

// The one way to a message box for all kinds. The text is reworded before the handler is looked
// at, so a handler sees the words a user would. The details are passed on unchanged.
Button box(Kind kind, QWidget *parent, const QString &title, const QString &rawText,
           Buttons buttons, Button defaultButton, const QString &details = QString())
{
    const QString text = shownText(kind, rawText);
    if (g_handler) {
        Request r;
        r.kind = kind;
        r.parent = parent;
        r.title = title;
        r.text = text;
        r.details = details;
        r.buttons = buttons;
        r.defaultButton = defaultButton;
        return static_cast<Button>(g_handler->answer(r));
    }
    const std::unique_ptr<QMessageBox> shown = messageBox(kind, parent, title, text, buttons,
                                                          defaultButton, details);
    // A result of -1 is reported as Cancel, even where Cancel was not among the buttons offered.
    if (shown->exec() == -1)
        return QMessageBox::Cancel;
    return shown->standardButton(shown->clickedButton());
}

QMessageBox::Icon iconOf(Kind kind)
{
    switch (kind) {
    case Kind::Warning:
        return QMessageBox::Warning;
    case Kind::Critical:
        return QMessageBox::Critical;
    case Kind::Question:
        return QMessageBox::Question;
    default:
        return QMessageBox::Information;
    }
}

// Both ways give back the chosen path, and Qt's dialogs give an empty string on cancel, so callers
// test for emptiness. The filter plays no part in choosing a directory.
QString path(Kind kind, QWidget *parent, const QString &caption, const QString &dir,
             const QString &filter)
{
    if (g_handler) {
        Request r;
        r.kind = kind;
        r.parent = parent;
        r.title = caption;
        r.directory = dir;
        r.filter = filter;
        return g_handler->answerPath(r);
    }
    switch (kind) {
    case Kind::OpenFile:
        return QFileDialog::getOpenFileName(parent, caption, dir, filter);
    case Kind::SaveFile:
        return QFileDialog::getSaveFileName(parent, caption, dir, filter);
    default:
        return QFileDialog::getExistingDirectory(parent, caption, dir);
    }
}
} // namespace

// Builds the box without showing it, and does not reword its text: that is done by the caller. The
// unique_ptr owns the box even when it has a parent, so it must be let go before the parent is
// destroyed, or both would delete it.
std::unique_ptr<QMessageBox> messageBox(Kind kind, QWidget *parent, const QString &title,
                                        const QString &text, Buttons buttons, Button defaultButton,
                                        const QString &details)
{
    auto shown = std::make_unique<QMessageBox>(iconOf(kind), title, text, QMessageBox::NoButton,
                                               parent);
    // Set so that file names or error texts with angle brackets appear as written and are not
    // taken for markup.
    shown->setTextFormat(Qt::PlainText);
    // The details are shown plain, in a box of their own that scrolls.
    if (!details.isEmpty())
        shown->setDetailedText(details);
    // A default that is not among the buttons counts as none given.
    const bool ownDefault = buttons.testFlag(defaultButton) && defaultButton != QMessageBox::NoButton;
    // Each standard button is one bit, so shifting the mask visits them all, lowest first. They
    // are added singly because the role can be asked only of an added button. With Ok and Cancel
    // and no default given, Ok has the accept role and becomes the default; with Yes and No
    // neither has it, and the choice is left to Qt.
    for (uint mask = QMessageBox::FirstButton; mask <= QMessageBox::LastButton; mask <<= 1) {
        const auto button = static_cast<Button>(mask);
        if (!buttons.testFlag(button))
            continue;
        QPushButton *added = shown->addButton(button);
        if (shown->defaultButton())
            continue;
        if (ownDefault ? button == defaultButton
                       : shown->buttonRole(added) == QMessageBox::AcceptRole)
            shown->setDefaultButton(added);
    }
    return shown;
}

// Reaches only the labels that exist when it is called, so call it after the box's texts are set.
void setPlainTexts(QMessageBox *box)
{
    box->setTextFormat(Qt::PlainText);
    const QList<QLabel *> labels = box->findChildren<QLabel *>();
    for (QLabel *label : labels)
        label->setTextFormat(Qt::PlainText);
}

// Keeps to one line and leaves the text before SQLite's words untrimmed, so the advice continues
// the sentence: "Save failed: file is not a database" becomes "Save failed: the books' file is
// damaged." and so on.
QString statusLineText(const QString &text)
{
    const qsizetype at = damageWordsAt(text);
    if (at < 0)
        return text;
    qWarning().noquote() << "Damage met in the books' file:" << text;
    return text.left(at) + QStringLiteral("the books' file is damaged. Close Orvi-Q and start it again: it checks "
                                          "the file and mends the books where it can.");
}

// The handler is not owned: it must outlive its use here, and null brings the real dialogs back.
void setHandler(Handler *handler) { g_handler = handler; }
Handler *handler() { return g_handler; }

Button information(QWidget *parent, const QString &title, const QString &text, Buttons buttons)
{
    return box(Kind::Information, parent, title, text, buttons, QMessageBox::NoButton);
}

Button warning(QWidget *parent, const QString &title, const QString &text, Buttons buttons,
               Button defaultButton)
{
    return box(Kind::Warning, parent, title, text, buttons, defaultButton);
}

Button critical(QWidget *parent, const QString &title, const QString &text, Buttons buttons,
                Button defaultButton)
{
    return box(Kind::Critical, parent, title, text, buttons, defaultButton);
}

// The forms with details offer Ok alone.
Button information(QWidget *parent, const QString &title, const QString &text, const QString &details)
{
    return box(Kind::Information, parent, title, text, QMessageBox::Ok, QMessageBox::NoButton, details);
}

Button warning(QWidget *parent, const QString &title, const QString &text, const QString &details)
{
    return box(Kind::Warning, parent, title, text, QMessageBox::Ok, QMessageBox::NoButton, details);
}

Button critical(QWidget *parent, const QString &title, const QString &text, const QString &details)
{
    return box(Kind::Critical, parent, title, text, QMessageBox::Ok, QMessageBox::NoButton, details);
}

Button question(QWidget *parent, const QString &title, const QString &text, Buttons buttons,
                Button defaultButton)
{
    return box(Kind::Question, parent, title, text, buttons, defaultButton);
}

QString getOpenFileName(QWidget *parent, const QString &caption, const QString &dir,
                        const QString &filter)
{
    return path(Kind::OpenFile, parent, caption, dir, filter);
}

QString getSaveFileName(QWidget *parent, const QString &caption, const QString &dir,
                        const QString &filter)
{
    return path(Kind::SaveFile, parent, caption, dir, filter);
}

QString getExistingDirectory(QWidget *parent, const QString &caption, const QString &dir)
{
    return path(Kind::Directory, parent, caption, dir, QString());
}

// An accepted empty text and a cancel both return an empty string; only `accepted`, which may be
// null, tells them apart.
QString getText(QWidget *parent, const QString &title, const QString &label,
                const QString &text, bool *accepted)
{
    bool ok = false;
    QString answer;
    if (g_handler) {
        Request r;
        r.kind = Kind::Text;
        r.parent = parent;
        r.title = title;
        r.text = label;
        r.value = text;
        answer = g_handler->answerText(r, &ok);
    } else {
        answer = QInputDialog::getText(parent, title, label, QLineEdit::Normal, text, &ok);
    }
    if (accepted)
        *accepted = ok;
    // Whatever a handler returned is dropped unless it also set ok.
    return ok ? answer : QString();
}

QString getItem(QWidget *parent, const QString &title, const QString &label,
                const QStringList &items, int current, bool *accepted)
{
    bool ok = false;
    QString answer;
    if (g_handler) {
        Request r;
        r.kind = Kind::Item;
        r.parent = parent;
        r.title = title;
        r.text = label;
        r.items = items;
        // value() gives an empty string for an index outside the list, where at() would assert.
        r.value = items.value(current);
        answer = g_handler->answerText(r, &ok);
    } else {
        // The false makes the list not editable, so the answer is one of the items.
        answer = QInputDialog::getItem(parent, title, label, items, current, false, &ok);
    }
    if (accepted)
        *accepted = ok;
    return ok ? answer : QString();
}

// The dialog must not be null and stays the caller's. With a handler it is not run: the handler
// receives the dialog itself, and its answer is returned in place of exec()'s result code.
int execDialog(QDialog *dialog)
{
    if (g_handler) {
        Request r;
        r.kind = Kind::Dialog;
        r.parent = dialog->parentWidget();
        r.title = dialog->windowTitle();
        r.dialog = dialog;
        return g_handler->answer(r);
    }
    return dialog->exec();
}

} // namespace Prompts
