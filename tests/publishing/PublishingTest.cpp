// SPDX-License-Identifier: GPL-3.0-or-later
// Publishing to a real Mosquitto broker: the samples as JSON named by their recording, the
// broker going away and coming back, each kind of trouble told once, a broker that never
// acknowledges, the real program's last will and its bounded end; the --mqtt address.
#include "LoggerRig.h"
#include "MosquittoBroker.h"
#include "publishing/Publisher.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <ctime>
#include <numeric>
#include <sys/stat.h>

using namespace orv;
using namespace orv::test;

// Failures show messages as a subscriber sees them.
inline void PrintTo(const QByteArray &bytes, std::ostream *os)
{
    *os << '"' << bytes.toStdString() << '"';
}

namespace {

const QByteArray kHeader("N\xB0Record;Valeur1;Valeur2;Date;Time\r\n");

PublishTuning quick()
{
    PublishTuning t;
    t.firstRetryMs = 20;
    t.lastRetryMs = 100;
    t.endingMs = 2000;
    return t;
}

BrokerAddress address(const QString &url)
{
    return *parseBrokerUrl(url, QStringLiteral("poste")).address;
}

// A publisher on the real disk, its rescue folder of its own, its notices gathered.
struct PublisherRig {
    QTemporaryDir rescue;
    PosixFileSystem files;
    QStringList notices;
    std::unique_ptr<Publisher> publisher;

    Publisher &start(const BrokerAddress &broker, PublishTuning tuning = quick())
    {
        publisher = std::make_unique<Publisher>(broker, Publisher::Services{files, {rescue.path()}}, tuning);
        QObject::connect(publisher.get(), &Publisher::notice, [this](const QString &text) { notices << text; });
        publisher->start();
        return *publisher;
    }
    qsizetype told(const char *words) const { return notices.filter(QString::fromUtf8(words)).size(); }
};

// Sample n of a recording started on 7 December 2026 at 14:03:07, one a second.
SampleMessage sample(int n)
{
    SampleMessage m;
    m.number = n;
    m.sample.value1 = n;
    m.sample.setDate(QDate(2026, 12, 7));
    m.sample.setTime(QTime(14, 3, 7).addSecs(n - 1));
    m.first.setDate(QDate(2026, 12, 7));
    m.first.setTime(QTime(14, 3, 7));
    return m;
}

// The file's lines of samples from..to of sample().
QByteArray lines(int from, int to)
{
    QByteArray out;
    for (int n = from; n <= to; ++n)
        out += QStringLiteral("%1;%1;;12-07-2026;%2\r\n")
                   .arg(n)
                   .arg(QTime(14, 3, 7).addSecs(n - 1).toString(QStringLiteral("HH:mm:ss")))
                   .toLatin1();
    return out;
}

QList<int> numbers(const QList<QByteArray> &payloads)
{
    QList<int> out;
    for (const QByteArray &p : payloads)
        out << p.mid(p.indexOf("\"n\": ") + 5).split(',').first().toInt();
    return out;
}

} // namespace

TEST(Publishing, SamplesArriveAsJsonNamedByTheirRecordingBesideTheProgramsState)
{
    qputenv("TZ", "Europe/Paris");
    ::tzset();
    MosquittoBroker broker;
    Subscriber subscriber(broker.port(), "essai/#");
    LoggerRig rig;
    rig.ending.deadlineMs = 2000; // the last chance of the samples and of "hors ligne"
    Logger &logger = rig.start({std::nullopt, SourceKind::Keyboard, std::nullopt});
    QStringList notices;
    QObject::connect(&logger, &Logger::publishingNotice, [&notices](const QString &text) { notices << text; });
    logger.publishTo(address(broker.url(QStringLiteral("essai"))), quick());
    const auto states = [&](qsizetype n) {
        return within(5000, [&] { return subscriber.on("essai/etat").size() == n; });
    };
    ASSERT_TRUE(states(1));

    logger.startRecording();
    rig.runTicks(2);
    ASSERT_TRUE(states(2));
    logger.stopRecording();
    ASSERT_TRUE(states(3));
    // Summer time, a negative value, numbers from 1 again: a recording of its own.
    rig.clock.setWall(QDateTime(QDate(2026, 7, 14), QTime(9, 0, 0)));
    logger.startRecording();
    logger.pressTestKey(u'-');
    rig.runTicks(1);
    ASSERT_TRUE(states(4));
    logger.shutDown();
    ASSERT_TRUE(states(5));

    const QList<QByteArray> published{
        R"({"recording": "2026-12-05T14:03:07+01:00", "n": 1, "value1": 0, "value2": null, "time": "2026-12-05T14:03:07+01:00", "source": "test"})",
        R"({"recording": "2026-12-05T14:03:07+01:00", "n": 2, "value1": 0, "value2": null, "time": "2026-12-05T14:03:08+01:00", "source": "test"})",
        R"({"recording": "2026-07-14T09:00:00+02:00", "n": 1, "value1": -1, "value2": null, "time": "2026-07-14T09:00:00+02:00", "source": "test"})"};
    EXPECT_EQ(subscriber.on("essai/mesure"), published);
    // The latest is retained, not every sample: two taken at once leave one.
    EXPECT_EQ(subscriber.on("essai/dernier").last(), published.last());
    EXPECT_EQ(subscriber.on("essai/etat"),
              (QList<QByteArray>{"en ligne", "enregistre", "arrêté", "enregistre", "hors ligne"}));
    EXPECT_EQ(notices.size(), 1) << notices.join(u'\n').toStdString(); // connected
}

TEST(Publishing, EachTroubleIsToldOnceWhileSamplesWait)
{
    struct Case {
        const char *trouble;
        const char *scheme;
        QByteArray password; // the broker's; none: anybody
        const char *says;
    };
    const Case cases[] = {
        {"no broker", "mqtt", {}, "refuse la connexion : aucun serveur n'écoute à cette adresse"},
        {"credentials", "mqtt", "secret", "refuse l'identifiant ou le mot de passe"},
        {"tls", "mqtts", {}, "la connexion chiffrée (TLS) avec le serveur MQTT"},
        {"unknown host", "mqtt", {}, "« serveur-inconnu.invalid » est introuvable"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.trouble);
        MosquittoBroker broker(c.password);
        BrokerAddress target = address(broker.url(QStringLiteral("essai"), c.scheme));
        if (QByteArray(c.trouble) == "no broker")
            target.port = freeLoopbackPort();
        if (QByteArray(c.trouble) == "unknown host")
            target.host = QStringLiteral("serveur-inconnu.invalid");
        target.user = QStringLiteral("essai");
        target.password = QStringLiteral("faux");
        PublisherRig pub;
        Publisher &publisher = pub.start(target);
        for (int n = 1; n <= 3; ++n)
            publisher.add(sample(n));
        ASSERT_TRUE(within(10000, [&] { return pub.told(c.says) == 1; })) << pub.notices.join(u'\n').toStdString();
        // A silence to prove: half a dozen retries at 20 to 100 ms, not one more word.
        within(400, [] { return false; });
        EXPECT_EQ(pub.notices.size(), 1) << pub.notices.join(u'\n').toStdString();
        EXPECT_EQ(publisher.finish().kept, 3);
    }
}

TEST(Publishing, ABrokerAwayLosesNothingAndOneThatNeverAcknowledgesSendsTheOldestToTheFile)
{
    MosquittoBroker broker;
    Subscriber subscriber(broker.port(), "essai/mesure");
    PublisherRig pub;
    PublishTuning tuning = quick();
    tuning.queueBound = 32; // pushed out two at a time
    tuning.endingMs = 300;
    Publisher &publisher = pub.start(address(broker.url(QStringLiteral("essai"))), tuning);
    const auto arrived = [&](int n) {
        return within(10000, [&] { return numbers(subscriber.on("essai/mesure")).contains(n); });
    };
    for (int n = 1; n <= 5; ++n)
        publisher.add(sample(n));
    ASSERT_TRUE(arrived(5));
    broker.stop();
    ASSERT_TRUE(within(5000, [&] { return pub.told("a coupé la connexion") == 1; }));
    for (int n = 6; n <= 15; ++n)
        publisher.add(sample(n));
    ASSERT_TRUE(broker.start());
    for (int n = 16; n <= 20; ++n)
        publisher.add(sample(n));
    ASSERT_TRUE(arrived(20));
    // At least once, first arrivals in order: what went out unacknowledged before the stop
    // goes out again, in order, after it.
    QList<int> got;
    for (int n : numbers(subscriber.on("essai/mesure")))
        if (!got.contains(n))
            got << n;
    QList<int> all(20);
    std::iota(all.begin(), all.end(), 1);
    EXPECT_EQ(got, all);
    EXPECT_EQ(pub.told("répond de nouveau"), 1);
    EXPECT_TRUE(within(5000, [&] { return !publisher.summary().contains(QStringLiteral("en attente")); }));

    // A broker that keeps the connection and answers nothing.
    broker.freeze(true);
    for (int n = 21; n <= 60; ++n)
        publisher.add(sample(n));
    ASSERT_TRUE(within(5000, [&] { return pub.told("n'accuse pas réception") == 1; }));
    const QString file = pub.rescue.filePath(QStringLiteral("secours-2026-12-07_14-03-27-non-publiees-mqtt.csv"));
    EXPECT_EQ(readAll(file), kHeader + lines(21, 28));
    EXPECT_TRUE(publisher.summary().contains(QStringLiteral("\n32 mesure(s) en attente de publication.")));
    EXPECT_EQ(pub.told("n'accuse pas réception"), 1);
    QElapsedTimer ending;
    ending.start();
    const Publisher::Ending end = publisher.finish();
    EXPECT_LT(ending.elapsed(), tuning.endingMs + 1500);
    EXPECT_EQ(end.kept, 40);
    EXPECT_EQ(readAll(file), kHeader + lines(21, 60));
    EXPECT_EQ(takeRescueNotes(pub.files, pub.rescue.path()), QStringList{file});
}

TEST(Publishing, TheProgramKilledLeavesItsLastWillAndWithADeadBrokerEndsInTime)
{
    MosquittoBroker broker;
    Subscriber subscriber(broker.port(), "poste/#");
    QTemporaryDir dir;
    QDir(dir.path()).mkdir(QStringLiteral("run"));
    ::chmod(QFile::encodeName(dir.filePath(QStringLiteral("run"))).constData(), 0700);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.filePath(QStringLiteral("run")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), dir.filePath(QStringLiteral("data")));
    const auto run = [&](QProcess &p) {
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(dir.path());
        p.start(QStringLiteral(ORVALIN_EXE), {"--headless", "--record", "--source", "usb", "--file", "rec.csv",
                                              "--mqtt", broker.url(QStringLiteral("poste"))});
    };
    QProcess killed;
    run(killed);
    ASSERT_TRUE(within(8000, [&] { return subscriber.on("poste/etat").contains("enregistre"); }));
    ::kill(static_cast<pid_t>(killed.processId()), SIGKILL);
    killed.waitForFinished(5000);
    ASSERT_TRUE(within(5000, [&] { return subscriber.on("poste/etat").endsWith("hors ligne"); }));

    QProcess stopped;
    run(stopped);
    QByteArray said;
    ASSERT_TRUE(within(8000, [&] {
        said += stopped.readAllStandardError();
        return said.contains("publication des mesures");
    }));
    stopped.readAllStandardOutput();
    broker.freeze(true);
    // The second sample after the freeze is surely taken after it: it waits.
    QByteArray lines;
    ASSERT_TRUE(within(5000, [&] { return (lines += stopped.readAllStandardOutput()).count('\n') >= 2; }));
    QElapsedTimer ending;
    ending.start();
    stopped.terminate();
    ASSERT_TRUE(stopped.waitForFinished(15000));
    EXPECT_LT(ending.elapsed(), 10000);
    EXPECT_EQ(stopped.exitCode(), 0); // the recording file has every sample
    said += stopped.readAllStandardError();
    EXPECT_TRUE(said.contains("non publiées sur le serveur MQTT sont gardées dans")) << said.toStdString();
}

TEST(Publishing, TheAddressGivesTheBrokerAndTheTopicOrIsRefused)
{
    // What the address gives (broker, topic prefix, TLS), or the words of its refusal.
    const std::pair<const char *, const char *> cases[] = {
        {"mqtt://broker.lan/orvalin/serre-1", "broker.lan:1883 orvalin/serre-1"},
        {"mqtts://broker.lan:8884/", "broker.lan:8884 orvalin/poste TLS"},
        {"mqtts://[::1]", "[::1]:8883 orvalin/poste TLS"},
        {"http://broker.lan/x", "elle s'écrit mqtt://serveur[:port][/sujet]"},
        {"mqtt:///orvalin", "le nom du serveur manque"},
        {"mqtt://moi:secret@broker.lan", "jamais sur la ligne de commande"},
        {"mqtt://broker.lan/orvalin/+", "ni « + » ni « # »"},
    };
    for (const auto &[url, gives] : cases) {
        const ParsedBroker p = parseBrokerUrl(QString::fromUtf8(url), QStringLiteral("poste"));
        const QString said = p.address ? QStringLiteral("%1 %2%3").arg(p.address->where(), p.address->topicPrefix,
                                                                       p.address->tls ? " TLS" : "")
                                       : p.refusal;
        EXPECT_TRUE(p.address ? said == QString::fromUtf8(gives) : said.contains(QString::fromUtf8(gives)))
            << url << " gives " << said.toStdString();
    }

    // Credentials from a private file only.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("mqtt.conf"));
    ASSERT_TRUE(writeFile(file, "# serre\nuser = essai\npassword = mot de passe\n"));
    BrokerAddress broker;
    ::chmod(QFile::encodeName(file).constData(), 0640);
    EXPECT_TRUE(completeBroker(broker, file).contains(QStringLiteral("lisible par d'autres utilisateurs : refusé")));
    EXPECT_TRUE(broker.user.isEmpty());
    ::chmod(QFile::encodeName(file).constData(), 0600);
    EXPECT_EQ(completeBroker(broker, file), QString());
    EXPECT_EQ(broker.user, QStringLiteral("essai"));
    EXPECT_EQ(broker.password, QStringLiteral("mot de passe"));
}
