// The window's two desktop services, each against a real peer of the test's
// own: the one-time install report against an HTTP server on 127.0.0.1, and
// raw access through the desktop's disk service against a stand-in udisks2 on
// a private D-Bus bus, handing over descriptors of an image file.
#include <fcntl.h>
#include <unistd.h>

#include <QComboBox>
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusObjectPath>
#include <QDBusUnixFileDescriptor>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

#include "settings/InstallReport.h"
#include "settings/Registry.h"
#include "ui/Unit1.h"
#include "UiTestSupport.h"

using namespace undelvo;
using namespace undelvo::ui;

namespace {

// An HTTP server that records each request's target and user agent. Targets
// under /report are sent on to /landed (a redirect to follow); `status` is
// what /landed answers.
class ReportServer : public QObject {
 public:
  ReportServer() {
    connect(&server_, &QTcpServer::newConnection, this, [this] {
      while (QTcpSocket* socket = server_.nextPendingConnection()) {
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { Answer(socket); });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
      }
    });
    server_.listen(QHostAddress::LocalHost);
  }
  QString Endpoint() const { return QStringLiteral("http://127.0.0.1:%1/report").arg(server_.serverPort()); }
  QStringList targets, agents;
  int status = 200;

 private:
  void Answer(QTcpSocket* socket) {
    QByteArray& request = pending_[socket];
    request += socket->readAll();
    if (!request.contains("\r\n\r\n")) return;
    const QList<QByteArray> lines = request.split('\n');
    targets << QString::fromLatin1(lines.first().split(' ').value(1));
    for (const QByteArray& line : lines)
      if (line.toLower().startsWith("user-agent:")) agents << QString::fromLatin1(line.mid(11).trimmed());
    const bool report = targets.last().startsWith(QLatin1String("/report"));
    socket->write(report ? QByteArray("HTTP/1.1 302 Found\r\nLocation: /landed\r\nContent-Length: 0\r\n")
                         : QByteArray("HTTP/1.1 ") + QByteArray::number(status) + " X\r\nContent-Length: 2\r\n");
    socket->write(report ? "Connection: close\r\n\r\n" : "Connection: close\r\n\r\nok");
    socket->disconnectFromHost();
    pending_.remove(socket);
  }
  QTcpServer server_;
  QHash<QTcpSocket*, QByteArray> pending_;
};

// The stand-in udisks2: resolves any path to one block object and answers
// OpenDevice as `mode` says. Granting opens `image`, then moves a file of
// zeros over its path (keeping the volume as image.kept): from then on only
// the handed descriptor reads the volume, and a scan that finds files read
// through it.
enum class Service { Grants, GrantsWritable, Refuses, Absent };

class StandInManager : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.UDisks2.Manager")
 public:
  QStringList resolved;
 public slots:
  QList<QDBusObjectPath> ResolveDevice(const QVariantMap& device, const QVariantMap&) {
    resolved << device.value(QStringLiteral("path")).toString();
    return {QDBusObjectPath(QStringLiteral("/org/freedesktop/UDisks2/block_devices/sdz1"))};
  }
};

class StandInBlock : public QObject, protected QDBusContext {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.UDisks2.Block")
 public:
  Service mode = Service::Grants;
  QString image, zeros;
  QStringList opened;  // the modes asked for
 public slots:
  QDBusUnixFileDescriptor OpenDevice(const QString& how, const QVariantMap&) {
    opened << how;
    if (mode == Service::Refuses) {
      sendErrorReply(QStringLiteral("org.freedesktop.UDisks2.Error.NotAuthorizedDismissed"),
                     QStringLiteral("The authentication dialog was dismissed"));
      return {};
    }
    const int fd = ::open(QFile::encodeName(image).constData(), mode == Service::Grants ? O_RDONLY : O_RDWR);
    ::link(QFile::encodeName(image).constData(), QFile::encodeName(image + ".kept").constData());
    ::rename(QFile::encodeName(zeros).constData(), QFile::encodeName(image).constData());
    QDBusUnixFileDescriptor handed(fd);
    ::close(fd);
    return handed;
  }
};

// A private session bus for the test alone.
class PrivateBus {
 public:
  PrivateBus() {
    daemon_.start(QStringLiteral("dbus-daemon"), {"--session", "--nofork", "--print-address"});
    if (daemon_.waitForStarted(5000) && daemon_.waitForReadyRead(5000))
      address = QString::fromUtf8(daemon_.readLine()).trimmed();
  }
  ~PrivateBus() {
    daemon_.kill();
    daemon_.waitForFinished();
  }
  QString address;

 private:
  QProcess daemon_;
};

// A window over one image, with settings of its own.
struct Window {
  explicit Window(const QString& image) : state(settings.filePath(QStringLiteral("registry.reg"))), ctx(state, prompter) {
    state.Program.Config.DataDir = test::BinDir();
    state.Program.GeometryCacheFile = settings.filePath(QStringLiteral("Zantero.ini"));
    ctx.pumpIntervalMs = 0;
    DriveTableOptions drives;
    drives.includeBlockDevices = false;
    drives.settingsFolder = settings.path();
    drives.images.push_back(QFile::encodeName(image).toStdString());
    form = std::make_unique<TForm1>(ctx, drives);
  }
  void Scan() { form->findChild<QPushButton*>(QStringLiteral("Panel1Button1"))->click(); }
  bool InResults() const { return form->CurrentPanel() == static_cast<QWidget*>(form->ResultsPanel()); }
  bool Reported() const {
    return RegReadBool(state.Program.Registry, RegRoot::CurrentUser, kSettingsKey, QStringLiteral("InstallStat"));
  }
  QTemporaryDir settings;
  UndelvoState state;
  test::AutoPrompter prompter;
  UiContext ctx;
  std::unique_ptr<TForm1> form;
};

const char kAccessRefused[] =
    "Undelvo can not obtain required access to the drive.\n"
    "Join the disk group (sudo usermod -aG disk $USER, then log in again), or run Undelvo in a desktop session "
    "with udisks2.";

}  // namespace

class DesktopServicesTest : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir dir_;
  QString ntfs_;
  int ntfsFound_ = 0;

  QString WriteFile(const QString& name, const QByteArray& content) {
    QFile f(dir_.filePath(name));
    f.open(QIODevice::WriteOnly);
    f.write(content);
    return f.fileName();
  }

 private slots:
  void initTestCase() {
    QVERIFY(dir_.isValid());
    qputenv("XDG_CONFIG_HOME", dir_.filePath(QStringLiteral("config")).toUtf8());
    ntfs_ = dir_.filePath(QStringLiteral("ntfs.img"));
    QProcess gunzip;
    gunzip.setStandardOutputFile(ntfs_);
    gunzip.start(QStringLiteral("gunzip"), {"-c", UNDELVO_SOURCE_DIR "/tests/data/ntfs.img.gz"});
    QVERIFY(gunzip.waitForFinished());
    QProcess cli;
    cli.start(QStringLiteral(UNDELVO_CLI), {"scan", "--json", "--image", ntfs_});
    QVERIFY(cli.waitForFinished(60000));
    ntfsFound_ = QJsonDocument::fromJson(cli.readAllStandardOutput()).object()[QStringLiteral("found")].toInt();
    QVERIFY(ntfsFound_ > 10);
  }

  // ---- the install report ----

  void reportIsSentOnceAcrossScans_data() {
    QTest::addColumn<QString>("compiler");  // "CompilerVersion"; "-" for absent
    QTest::addColumn<int>("status");        // what the redirect's target answers
    QTest::addColumn<QString>("target");
    QTest::newRow("version upper-cased") << "rc2" << 200 << "/report?partner=P7&build=5.0&compiler=RC2";
    QTest::newRow("no version") << "-" << 200 << "/report?partner=P7&build=5.0&compiler=";
    QTest::newRow("an HTTP error is ignored") << "rc2" << 500 << "/report?partner=P7&build=5.0&compiler=RC2";
  }
  void reportIsSentOnceAcrossScans() {
    QFETCH(QString, compiler);
    QFETCH(int, status);
    QFETCH(QString, target);
    ReportServer server;
    server.status = status;
    Window w(ntfs_);
    if (compiler != QLatin1String("-"))
      RegWriteString(w.state.Program.Registry, RegRoot::CurrentUser, kSettingsKey, QStringLiteral("CompilerVersion"),
                     compiler);
    w.ctx.report = {server.Endpoint(), QStringLiteral("P7")};
    w.ctx.online = [] { return true; };
    for (int scan = 0; scan < 3; ++scan) {
      w.Scan();
      QVERIFY(w.InResults());
    }
    QCOMPARE(server.targets, (QStringList{target, QStringLiteral("/landed")}));
    QCOMPARE(server.agents, (QStringList{"Mozilla/5.0 Indy", "Mozilla/5.0 Indy"}));
    QVERIFY(w.Reported());
  }

  void unreachableEndpointIsStillRecorded() {
    quint16 closedPort = 0;
    {
      QTcpServer probe;
      QVERIFY(probe.listen(QHostAddress::LocalHost));
      closedPort = probe.serverPort();
    }
    Window w(ntfs_);
    w.ctx.report = {QStringLiteral("http://127.0.0.1:%1/report").arg(closedPort), QStringLiteral("P7")};
    int asked = 0;
    w.ctx.online = [&] { return ++asked > 0; };
    w.Scan();
    QVERIFY(w.InResults());
    QVERIFY(w.Reported());
    w.Scan();
    QCOMPARE(asked, 1);  // recorded: the next scan does not try again
  }

  void nothingIsSentOfflineOrWithoutAnEndpoint() {
    ReportServer server;
    // A routing table with only the local network: no way out.
    QTemporaryDir procNet;
    QFile route(procNet.filePath(QStringLiteral("route")));
    QVERIFY(route.open(QIODevice::WriteOnly));
    route.write("Iface\tDestination\tGateway\tFlags\tRefCnt\tUse\tMetric\tMask\tMTU\tWindow\tIRTT\n"
                "eth0\t0002000A\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0\n");
    route.close();
    Window w(ntfs_);
    w.ctx.report = {server.Endpoint(), QStringLiteral("P7")};
    w.ctx.online = [&] { return HasDefaultRoute(procNet.path()); };
    w.Scan();
    QVERIFY(w.InResults());
    QVERIFY(server.targets.isEmpty());
    QVERIFY(!w.Reported());

    w.ctx.report.endpoint.clear();  // a build without an endpoint, online
    w.ctx.online = [] { return true; };
    w.Scan();
    QVERIFY(server.targets.isEmpty());
    QVERIFY(!w.Reported());

    w.ctx.report.endpoint = server.Endpoint();  // the connection is back: the next scan reports
    w.Scan();
    QCOMPARE(server.targets.size(), 2);
    QVERIFY(w.Reported());
  }

  void defaultRouteIsReadFromTheKernelTables_data() {
    QTest::addColumn<QByteArray>("ipv4");
    QTest::addColumn<QByteArray>("ipv6");
    QTest::addColumn<bool>("connected");
    const QByteArray head = "Iface\tDestination\tGateway\tFlags\tRefCnt\tUse\tMetric\tMask\tMTU\tWindow\tIRTT\n";
    const QByteArray local = head + "eth0\t0002000A\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0\n";
    const QByteArray zero(32, '0');
    const QByteArray v6local = "fe80" + QByteArray(28, '0') + " 40 " + zero + " 00 " + zero +
                               " 00000100 00000001 00000000 00000001 eth0\n";
    QTest::newRow("IPv4 default route") << head + "eth0\t00000000\t010200C0\t0003\t0\t0\t0\t00000000\t0\t0\t0\n"
                                        << v6local << true;
    QTest::newRow("local routes only") << local << v6local << false;
    QTest::newRow("IPv6 default route") << local << zero + " 00 " + zero + " 00 " + "fe80" + QByteArray(28, '1') +
                                                        " 00000400 00000001 00000000 00000003 eth0\n"
                                        << true;
    QTest::newRow("IPv6 unreachable default on lo") << local << zero + " 00 " + zero + " 00 " + zero +
                                                                    " ffffffff 00000001 00000000 00200200 lo\n"
                                                    << false;
    QTest::newRow("no tables") << QByteArray() << QByteArray() << false;
  }
  void defaultRouteIsReadFromTheKernelTables() {
    QFETCH(QByteArray, ipv4);
    QFETCH(QByteArray, ipv6);
    QFETCH(bool, connected);
    QTemporaryDir procNet;
    for (const auto& [name, content] : {std::pair{"route", ipv4}, std::pair{"ipv6_route", ipv6}}) {
      if (content.isEmpty()) continue;
      QFile f(procNet.filePath(QLatin1String(name)));
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write(content);
    }
    QCOMPARE(HasDefaultRoute(procNet.path()), connected);
  }

  // ---- raw access through the desktop's disk service ----

  void scanAsksTheDiskServiceForADeviceItMayNotOpen_data() {
    QTest::addColumn<int>("service");
    QTest::addColumn<bool>("mayOpen");     // whether this user may open the device itself
    QTest::addColumn<bool>("asked");       // whether the service was asked
    QTest::addColumn<bool>("scanned");     // whether the scan ran and found the volume's files
    QTest::newRow("granted: read through the descriptor") << int(Service::Grants) << false << true << true;
    QTest::newRow("refused") << int(Service::Refuses) << false << true << false;
    QTest::newRow("a writable descriptor is not used") << int(Service::GrantsWritable) << false << true << false;
    QTest::newRow("no disk service") << int(Service::Absent) << false << false << false;
    QTest::newRow("readable: opened directly, never asked") << int(Service::Grants) << true << false << true;
  }
  void scanAsksTheDiskServiceForADeviceItMayNotOpen() {
    QFETCH(int, service);
    QFETCH(bool, mayOpen);
    QFETCH(bool, asked);
    QFETCH(bool, scanned);
    PrivateBus bus;
    QVERIFY2(!bus.address.isEmpty(), "dbus-daemon did not start");
    const QString tag = QString::number(service) + QString::number(mayOpen);
    QDBusConnection serviceSide = QDBusConnection::connectToBus(bus.address, QStringLiteral("udisks-") + tag);
    QDBusConnection windowSide = QDBusConnection::connectToBus(bus.address, QStringLiteral("window-") + tag);
    QVERIFY(serviceSide.isConnected() && windowSide.isConnected());

    // The "device": a copy of the NTFS volume, and zeros to take its place once it is opened.
    const QString device = dir_.filePath(QStringLiteral("sdz1-") + tag);
    QFile::remove(device);
    QVERIFY(QFile::copy(ntfs_, device));
    const QString zeros = WriteFile(QStringLiteral("zeros-") + tag, QByteArray(int(QFileInfo(ntfs_).size()), '\0'));

    StandInManager manager;
    StandInBlock block;
    block.mode = Service(service);
    block.image = device;
    block.zeros = zeros;
    if (block.mode != Service::Absent) {
      QVERIFY(serviceSide.registerObject(QStringLiteral("/org/freedesktop/UDisks2/Manager"), &manager,
                                         QDBusConnection::ExportAllSlots));
      QVERIFY(serviceSide.registerObject(QStringLiteral("/org/freedesktop/UDisks2/block_devices/sdz1"), &block,
                                         QDBusConnection::ExportAllSlots));
      QVERIFY(serviceSide.registerService(QStringLiteral("org.freedesktop.UDisks2")));
    }

    Window w(device);
    w.ctx.askForDevice = UDisksDescriptorRequest(windowSide);
    w.ctx.canRead = [mayOpen](const std::string&) { return mayOpen; };
    w.Scan();
    QCOMPARE(block.opened, asked ? QStringList{"r"} : QStringList{});
    if (asked) QCOMPARE(manager.resolved, QStringList{device});
    QCOMPARE(w.InResults(), scanned);
    if (!scanned) {
      QCOMPARE(w.prompter.informed, QStringList{kAccessRefused});
      QCOMPARE(w.state.Scan.Found.FoundCount, 0);
      return;
    }
    QVERIFY2(w.prompter.informed.isEmpty(), qPrintable(w.prompter.informed.join("; ")));
    QCOMPARE(w.state.Scan.Found.FoundCount, ntfsFound_);
    if (!asked) return;
    // The descriptor stays with the device through a refresh of the drive
    // list (the volume back under its name, so the list finds it): the next
    // scan reads through it without asking again.
    QVERIFY(QFile::remove(device));
    QVERIFY(QFile::rename(device + ".kept", device));
    w.form->findChild<QAbstractButton*>(QStringLiteral("BackLabel"))->click();
    w.form->DeviceChange();
    w.Scan();
    QVERIFY(w.InResults());
    QCOMPARE(w.state.Scan.Found.FoundCount, ntfsFound_);
    QCOMPARE(block.opened.size(), 1);
  }
};

QTEST_MAIN(DesktopServicesTest)
#include "test_desktop_services.moc"
