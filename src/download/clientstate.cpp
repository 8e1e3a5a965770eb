/*
 * Turns a client state number into its translated status text in the "ClientState" translation
 * context.
 */
#include "download/clientstate.h"

#include <QCoreApplication>

QString ClientStateText(int state, int responseCode, const QString &responseText)
{
    // "code:text", e.g. 404 and "Not Found" give "404:Not Found"; used in the error text and for
    // unknown states.
    const QString response = QString::number(responseCode) + QLatin1Char(':') + responseText;
    switch (state) {
    case ClientNone:
        // Each source text begins with a number, 0 to 12 in the order of these cases.
        return QCoreApplication::translate("ClientState", "0 无状态可报告。");
    case ClientResolving:
        return QCoreApplication::translate("ClientState", "1 正在查询所指定的主机的 IP 地址...");
    case ClientResolved:
        return QCoreApplication::translate("ClientState", "2 已成功地找到所指定的主机的 IP 地址。");
    case ClientConnecting:
        return QCoreApplication::translate("ClientState", "3 正在与主机连接...");
    case ClientConnected:
        return QCoreApplication::translate("ClientState", "4 已与主机连接成功。");
    case ClientRequesting:
        return QCoreApplication::translate("ClientState", "5 正在向主机发送请求...");
    case ClientRequestSent:
        return QCoreApplication::translate("ClientState", "6 发送请求已成功。");
    case ClientReceiving:
        return QCoreApplication::translate("ClientState", "7 正在接收主机的响应...");
    case ClientResponseReceived:
        return QCoreApplication::translate("ClientState", "8 已成功地接收到主机的响应。");
    case ClientClosing:
        return QCoreApplication::translate("ClientState", "9 正在解除与主机的连接...");
    case ClientClosed:
        return QCoreApplication::translate("ClientState", "10 已成功地与主机解除了连接。");
    case ClientError:
        // %1 is filled after translation, so a translation must keep the %1 marker.
        return QCoreApplication::translate("ClientState", "11 与主机通讯时出现了错误:%1").arg(response);
    case ClientCompleted:
        return QCoreApplication::translate("ClientState", "12 该请求已经完成，并且所有数据均已接收到。");
    default:
        // Unknown states show only the response pair.
        return response;
    }
}
