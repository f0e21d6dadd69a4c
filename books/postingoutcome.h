#ifndef POSTINGOUTCOME_H
#define POSTINGOUTCOME_H

#include <QString>

class QWidget;

// What a posting (sale, memo, credit note, purchase, debit note) tells its
// page: saved, or the warning or error to show with its title and text.
struct PostingOutcome
{
    enum Kind { Saved, Warning, Critical, Silent };
    Kind kind = Critical;
    QString title;
    QString text;

    bool ok() const { return kind == Saved; }
};

// A posting result of type R that carries only a message.
template<typename R>
R postingMessage(PostingOutcome::Kind kind, const QString &title, const QString &text)
{
    R r;
    r.kind = kind;
    r.title = title;
    r.text = text;
    return r;
}

// The one way a page shows an outcome: information when saved, a warning or
// a critical box, nothing when silent.
void showPostingOutcome(QWidget *parent, const PostingOutcome &outcome);

#endif // POSTINGOUTCOME_H
