#pragma once

#include <QString>

#include <atomic>
#include <chrono>
#include <thread>

// A TCP relay on 127.0.0.1 between the program and a server, on a thread of its own: each
// connection it accepts is relayed to the server both ways. After stall() it relays nothing more
// and accepts nothing more, but keeps every connection open, as a host that hangs or a network
// that drops the packets does: the program's statements get no answer and no error. Once the
// stall has lasted its longest time, the relay closes every connection, so that a program that
// would wait for ever ends its test all the same. After cutAfter() it passes that many more
// bytes of the server's answers and then closes every connection on both sides, as a server that
// goes away in the middle of an answer. Everything is closed when the relay is destroyed.
class TcpRelay
{
public:
    TcpRelay(const QString &serverHost, unsigned serverPort);
    ~TcpRelay();
    TcpRelay(const TcpRelay &) = delete;
    TcpRelay &operator=(const TcpRelay &) = delete;

    // The port the program connects to; 0 when the relay could not listen.
    unsigned port() const { return m_port; }
    void stall(std::chrono::seconds longest);
    void cutAfter(qint64 answerBytes);

private:
    static constexpr qint64 noCut = -1;

    void run();
    // Passes on what the server sent, within what is left before the cut; false when the
    // connection ended.
    bool passAnswer(int server, int client);

    int m_listener = -1;
    unsigned m_port = 0;
    QString m_serverHost;
    unsigned m_serverPort;
    std::chrono::steady_clock::time_point m_stallEnd;
    std::atomic<bool> m_stalled{false};
    std::atomic<qint64> m_answerBytesLeft{noCut};
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};
