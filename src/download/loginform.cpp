/*
 * Walks a page's INPUT elements once, in document order, collecting the account and password to
 * write and the one submit element to click; the login run hands the result to the pane's
 * fillInputs.
 */
#include "download/loginform.h"

#include <QStringList>

LoginFormWalk WalkLoginForm(const QList<DocumentSnapshot::Input> &inputs, const QString &account,
                            const QString &password)
{
    static const QStringList accountNames{QStringLiteral("userid"), QStringLiteral("user"), QStringLiteral("username"),
                                          QStringLiteral("useruid")};
    static const QStringList passwordNames{QStringLiteral("pass"), QStringLiteral("password"),
                                           QStringLiteral("passwd")};
    LoginFormWalk walk;
    int filled = 0;
    for (int index = 0; index < inputs.size(); ++index) {
        const DocumentSnapshot::Input &input = inputs.at(index);
        const QString name = input.name.toLower();
        if (accountNames.contains(name)) {
            walk.values.append({index, input.name, account.trimmed()});
            ++filled;
        }
        if (passwordNames.contains(name)) {
            walk.values.append({index, input.name, password.trimmed()});
            ++filled;
        }
        // filled counts every match, so two account-named fields also arm the click, and the check
        // also runs on the element that was just filled.
        if (filled > 1 && input.type.toLower() == QLatin1String("submit")) {
            walk.submitIndex = index;
            break;
        }
    }
    return walk;
}
