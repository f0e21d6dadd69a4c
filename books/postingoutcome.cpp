/*
 * Turns an outcome's kind into one message box over the parent. The switch has no default, so
 * compilers can warn of a kind added without its case.
 */
#include "postingoutcome.h"

#include "core/prompts.h"

void showPostingOutcome(QWidget *parent, const PostingOutcome &outcome)
{
    switch (outcome.kind) {
    case PostingOutcome::Saved:
        Prompts::information(parent, outcome.title, outcome.text);
        return;
    case PostingOutcome::Warning:
        Prompts::warning(parent, outcome.title, outcome.text);
        return;
    case PostingOutcome::Critical:
        Prompts::critical(parent, outcome.title, outcome.text);
        return;
    case PostingOutcome::Silent:
        return;
    }
}
