/*
 * Turns the fuzzer's raw bytes into a QByteArray for the feed functions.
 */
#pragma once

#include <QByteArray>

#include <cstddef>
#include <cstdint>

inline QByteArray fuzzInput(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
}
