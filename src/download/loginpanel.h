#pragma once

#include "browser/browserpane.h"
#include "download/downloadend.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

class DownloadContext;

// The login panel without its widgets: the login page's address, the
// account and password (held only here and in the page, never stored or
// logged), the login run, the automatic login after a download that turned
// out to be a web page, and the minute's refresh. Controls: address = Text1,
// account = Text2, password = Text3, accountLogin = Option4 (else Option5),
// browseEnabled = Command2, loginEnabled = Command5, autoRefresh = Check1
// with Timer2, autoLogin = Check2, the pane = Web1.
class LoginPanel final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LoginPanel)
public:
    static constexpr int LoadWaitMs = 10000;
    static constexpr int ClosingPauseMs = 5000;
    static constexpr int RefreshMs = 60000;
    // Shown through the translator.
    inline static const QString NoAddressText = QStringLiteral(QT_TRANSLATE_NOOP("LoginPanel", "必须先设置登录网址！"));
    inline static const QString NoAccountText = QStringLiteral(
        QT_TRANSLATE_NOOP("LoginPanel", "帐号登录,必须先设置登录帐号和登录密码！"));
    inline static const QString ConditionCaption = QStringLiteral(
        QT_TRANSLATE_NOOP("LoginPanel", "下载到网页文件(htm/html/asp)文件"));

    explicit LoginPanel(QObject *parent = nullptr);
    ~LoginPanel() override;

    // The pane is made silent and sent to the blank page.
    void setPane(BrowserPane *pane);
    BrowserPane *pane() const { return m_pane; }
    // The engines' context: its login point runs the automatic login.
    void attachContext(DownloadContext *context);

    void setAddress(const QString &text) { m_address = text; }
    void setAccount(const QString &text) { m_account = text; }
    void setPassword(const QString &text) { m_password = text; }
    bool accountLogin() const { return m_accountLogin; }
    void setAccountLogin(bool on) { m_accountLogin = on; }

    bool browseEnabled() const { return m_browseEnabled; }
    bool loginEnabled() const { return m_loginEnabled; }
    bool pageLoading() const { return m_pageLoading; }

    bool autoRefresh() const { return m_refresh.isActive(); }
    void setAutoRefresh(bool on);
    bool autoLogin() const { return m_autoLogin; }
    // Ticking checks the settings first and refuses with a message; the
    // result is the box's state afterwards.
    bool setAutoLogin(bool on);

    // "浏览"
    void browse();
    // LoginToSite
    void loginToSite(bool showMessages);
    // "网页登录" opens the panel: without refresh or automatic login the
    // pane goes to the selected row's address (empty: no selection).
    void open(const QString &selectedAddress);
    // "关闭(隐藏)"
    void hide();
    // Timer2
    void refreshTick();
    // The engines' login point.
    void afterDownload(const DownloadEnd &end);

    // Tests shorten the waits and the refresh period.
    void setWaits(int loadWaitMs, int closingPauseMs);
    void setRefreshIntervalMs(int ms) { m_refresh.setInterval(ms); }

signals:
    void browseEnabledChanged(bool enabled);
    void loginEnabledChanged(bool enabled);
    void autoLoginChanged(bool on);
    // A page title for status panel 3.
    void titleText(const QString &text);

private:
    bool settingsMissing(bool showMessages);
    // Navigates and waits for the page; false when the panel went meanwhile.
    bool loadAndWait(const QString &address);
    // Runs a click (through start, which answers whether it clicked) and
    // waits for the page it loads; false when the panel went meanwhile.
    bool clickAndWait(const std::function<void(std::function<void(bool)>)> &start);
    void setBrowseEnabled(bool enabled);
    void setLoginEnabled(bool enabled);
    void untickAutoLogin();

    QPointer<BrowserPane> m_pane;
    QPointer<DownloadContext> m_context;
    QTimer m_refresh; // Timer2
    QString m_address;
    QString m_account;
    QString m_password;
    bool m_accountLogin = true;
    bool m_autoLogin = false;
    bool m_browseEnabled = true;
    bool m_loginEnabled = true;
    bool m_pageLoading = false;
    bool m_loadingBlank = false; // the page waited for is the blank page
    bool m_autoLoginQueued = false;
    bool m_holding = false; // the context's login hold is ours
    int m_loadWaitMs = LoadWaitMs;
    int m_closingPauseMs = ClosingPauseMs;
};
