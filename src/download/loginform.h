#pragma once

#include "browser/documentsnapshot.h"

#include <QList>
#include <QString>

// What the login run does with a page's INPUT elements.
struct LoginFormWalk
{
    QList<InputValue> values; // the account and password to write, in document order
    int submitIndex = -1;     // the INPUT element to click, -1: none
};

// The walk over the INPUT elements in document order: a name (lower-cased)
// "userid", "user", "username" or "useruid" takes the account, "pass",
// "password" or "passwd" the password, each counting as one filled field;
// the first element of type "submit" met after two fields were filled is the
// one to click and ends the walk. A submit before the fields, or a form with
// one field, is not clicked. Account and password are entered trimmed.
// [username, password, submit] -> fill 0 and 1, click 2; [submit, user, pass] -> fill 1 and 2, no click
LoginFormWalk WalkLoginForm(const QList<DocumentSnapshot::Input> &inputs, const QString &account,
                            const QString &password);
