#pragma once
// What is on disk at a path, to show that a file was left exactly as it was: its type, and its
// bytes, link target or folder entries.
#include <QByteArray>
#include <QString>

namespace zorvik::test {

QByteArray snapshotOf(const QString& path);

}  // namespace zorvik::test
