#include "platform/UDisksDevice.h"

#include <fcntl.h>

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusUnixFileDescriptor>
#include <QEventLoop>
#include <QVariantMap>

namespace undelvo {

namespace {

const QString kService = QStringLiteral("org.freedesktop.UDisks2");

// Polkit may ask the user for a password before OpenDevice answers.
constexpr int kOpenTimeoutMs = 5 * 60 * 1000;
constexpr int kResolveTimeoutMs = 25 * 1000;

// Sends `call` and waits for its answer, letting the window repaint.
QDBusMessage CallAndWait(const QDBusConnection& bus, const QDBusMessage& call, int timeoutMs) {
  QDBusPendingCall pending = bus.asyncCall(call, timeoutMs);
  if (!pending.isFinished()) {
    QDBusPendingCallWatcher watcher(pending);
    QEventLoop wait;
    QObject::connect(&watcher, &QDBusPendingCallWatcher::finished, &wait, &QEventLoop::quit);
    if (!watcher.isFinished()) wait.exec(QEventLoop::ExcludeUserInputEvents);
  }
  return pending.reply();
}

// The udisks object of the block device at `path`, empty when none.
QString ResolveBlockObject(const QDBusConnection& bus, const std::string& path) {
  QDBusMessage call = QDBusMessage::createMethodCall(kService, QStringLiteral("/org/freedesktop/UDisks2/Manager"),
                                                     QStringLiteral("org.freedesktop.UDisks2.Manager"),
                                                     QStringLiteral("ResolveDevice"));
  QVariantMap device;
  device.insert(QStringLiteral("path"), QString::fromStdString(path));
  call << device << QVariantMap();
  const QDBusMessage reply = CallAndWait(bus, call, kResolveTimeoutMs);
  if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return {};
  const QList<QDBusObjectPath> objects = qdbus_cast<QList<QDBusObjectPath>>(reply.arguments().first());
  return objects.isEmpty() ? QString() : objects.first().path();
}

}  // namespace

int OpenDeviceThroughUDisks(const QDBusConnection& bus, const std::string& path) {
  if (!bus.isConnected()) return -1;
  const QString object = ResolveBlockObject(bus, path);
  if (object.isEmpty()) return -1;
  QDBusMessage call = QDBusMessage::createMethodCall(kService, object, QStringLiteral("org.freedesktop.UDisks2.Block"),
                                                     QStringLiteral("OpenDevice"));
  call << QStringLiteral("r") << QVariantMap();
  const QDBusMessage reply = CallAndWait(bus, call, kOpenTimeoutMs);
  if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return -1;
  const auto handed = qdbus_cast<QDBusUnixFileDescriptor>(reply.arguments().first());
  if (!handed.isValid()) return -1;
  // Nothing of the volume is ever opened for writing: a descriptor handed
  // over with more than read access is not used.
  const int flags = ::fcntl(handed.fileDescriptor(), F_GETFL);
  if (flags < 0 || (flags & O_ACCMODE) != O_RDONLY) return -1;
  // The message owns its descriptor; the drive keeps a copy of its own.
  return ::fcntl(handed.fileDescriptor(), F_DUPFD_CLOEXEC, 0);
}

DescriptorRequest UDisksDescriptorRequest(const QDBusConnection& bus) {
  return [bus](const std::string& path) { return OpenDeviceThroughUDisks(bus, path); };
}

DescriptorRequest UDisksDescriptorRequest() {
  return [](const std::string& path) { return OpenDeviceThroughUDisks(QDBusConnection::systemBus(), path); };
}

}  // namespace undelvo
