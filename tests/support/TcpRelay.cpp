/*
 * Relays TCP between loopback clients and a server on a worker thread that the constructor starts
 * and the destructor joins. stall() and cutAfter() only set atomics that run() reads on each
 * round. During a stall it polls and reads nothing, then closes every pair once the deadline has
 * passed. A cut counts down the server's bytes and closes every pair when it reaches zero.
 */
#include "tests/support/TcpRelay.h"

#include <QByteArray>

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <limits>
#include <vector>

namespace {

// One relayed connection: the socket accepted from the program and the socket connected to the
// server.
struct Pair
{
    int client;
    int server;
};

int connectTo(const QString &host, unsigned port)
{
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo *found = nullptr;
    if (getaddrinfo(host.toUtf8().constData(), QByteArray::number(port).constData(), &hints,
                    &found) != 0)
        return -1;
    int fd = -1;
    // Tries each resolved address in turn until one connects; -1 when none does or resolution
    // fails.
    for (const addrinfo *candidate = found; candidate && fd < 0; candidate = candidate->ai_next) {
        fd = socket(candidate->ai_family, candidate->ai_socktype, candidate->ai_protocol);
        if (fd >= 0 && connect(fd, candidate->ai_addr, candidate->ai_addrlen) != 0) {
            close(fd);
            fd = -1;
        }
    }
    freeaddrinfo(found);
    return fd;
}

// Passes on what arrived, at most `most` bytes; how many, 0 when the sender closed or either side
// failed (a closed receiver raises no signal).
ssize_t pass(int from, int to, size_t most = std::numeric_limits<size_t>::max())
{
    std::array<char, 16384> buffer;
    // One read per call, capped by the buffer and by `most`: with most 100, at most 100 bytes are
    // taken even if more are waiting.
    const ssize_t got = read(from, buffer.data(), std::min(most, buffer.size()));
    for (ssize_t sent = 0; sent < got;) {
        const ssize_t written = send(to, buffer.data() + sent, size_t(got - sent), MSG_NOSIGNAL);
        if (written <= 0)
            return 0;
        sent += written;
    }
    return std::max<ssize_t>(got, 0);
}

void closeAll(std::vector<Pair> &pairs)
{
    for (const Pair &pair : pairs) {
        close(pair.client);
        close(pair.server);
    }
    pairs.clear();
}

bool arrived(const pollfd &watched)
{
    return (watched.revents & (POLLIN | POLLHUP | POLLERR)) != 0;
}

} // namespace

TcpRelay::TcpRelay(const QString &serverHost, unsigned serverPort)
    : m_serverHost(serverHost), m_serverPort(serverPort)
{
    // The port stays 0 in the address, so bind picks a free one, which getsockname then reads
    // back.
    m_listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    auto *generic = reinterpret_cast<sockaddr *>(&address);
    if (m_listener < 0 || bind(m_listener, generic, length) != 0 || listen(m_listener, 16) != 0 ||
        getsockname(m_listener, generic, &length) != 0)
        return;
    m_port = ntohs(address.sin_port);
    m_thread = std::thread([this] { run(); });
}

TcpRelay::~TcpRelay()
{
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
    if (m_listener >= 0)
        close(m_listener);
}

void TcpRelay::stall(std::chrono::seconds longest)
{
    m_stallEnd = std::chrono::steady_clock::now() + longest;
    m_stalled = true;
}

void TcpRelay::cutAfter(qint64 answerBytes)
{
    m_answerBytesLeft = answerBytes;
}

bool TcpRelay::passAnswer(int server, int client)
{
    // Read once so the cap and the subtraction use the same value: with 10 left and 4 passed, 6
    // remain, and the cap of 10 never lets more through.
    const qint64 left = m_answerBytesLeft;
    if (left == noCut)
        return pass(server, client) > 0;
    const ssize_t passed = pass(server, client, size_t(left));
    m_answerBytesLeft = left - passed;
    return passed > 0;
}

void TcpRelay::run()
{
    std::vector<Pair> pairs;
    while (!m_stop) {
        if (m_stalled && std::chrono::steady_clock::now() > m_stallEnd)
            closeAll(pairs);
        // Slot 0 is the listener; pair i takes slot 1+2i for the client and slot 2+2i for the
        // server.
        std::vector<pollfd> watched{{m_listener, POLLIN, 0}};
        for (const Pair &pair : pairs) {
            watched.push_back({pair.client, POLLIN, 0});
            watched.push_back({pair.server, POLLIN, 0});
        }
        // Stalled, it watches nothing: what arrives stays unread, and the peers wait.
        poll(watched.data(), m_stalled ? 0 : watched.size(), 20);
        if (m_stalled)
            continue;
        std::vector<Pair> open;
        for (size_t i = 0; i < pairs.size(); ++i) {
            const Pair pair = pairs[i];
            // A pair stays open only if no side with data ended or failed; the server side is not
            // read once the client side has failed.
            const bool alive =
                (!arrived(watched[1 + 2 * i]) || pass(pair.client, pair.server) > 0) &&
                (!arrived(watched[2 + 2 * i]) || passAnswer(pair.server, pair.client));
            if (alive) {
                open.push_back(pair);
            } else {
                close(pair.client);
                close(pair.server);
            }
        }
        pairs = std::move(open);
        // Reaching exactly 0 means the cut's bytes have all been passed: every pair closes and
        // cutting is switched off again.
        if (m_answerBytesLeft == 0) {
            closeAll(pairs);
            m_answerBytesLeft = noCut;
        }
        if (arrived(watched[0])) {
            const int client = accept(m_listener, nullptr, nullptr);
            // The server connection is made only for an accepted client; a client whose server
            // connection fails is closed at once.
            const int server = client < 0 ? -1 : connectTo(m_serverHost, m_serverPort);
            if (server >= 0)
                pairs.push_back({client, server});
            else if (client >= 0)
                close(client);
        }
    }
    closeAll(pairs);
}
