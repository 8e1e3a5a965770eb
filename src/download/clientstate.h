#pragma once

#include <QString>

// The single-connection client's states, shown in status panel 3 while a
// download runs. The codes are the ones the texts carry.
enum ClientState {
    ClientNone = 0,
    ClientResolving = 1,
    ClientResolved = 2,
    ClientConnecting = 3,
    ClientConnected = 4,
    ClientRequesting = 5,
    ClientRequestSent = 6,
    ClientReceiving = 7,
    ClientResponseReceived = 8,
    ClientClosing = 9,
    ClientClosed = 10,
    ClientError = 11,
    ClientCompleted = 12,
};

// "0 无状态可报告。" ... "12 该请求已经完成，并且所有数据均已接收到。"; for 11 the
// text ends in the response code, ":" and the response text; an unknown
// state is the response code, ":" and the response text alone.
QString ClientStateText(int state, int responseCode = 0, const QString &responseText = {});
