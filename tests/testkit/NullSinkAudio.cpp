/*
 * Runs a private PulseAudio server with a null sink, and on request a speech-dispatcher and a
 * parec recording of the sink's monitor, all under a temporary folder used as XDG_RUNTIME_DIR.
 * environment() builds the variables for each child, and the constructor copies the same values
 * into this process. launch() starts and owns each child. Each start method polls for a socket or
 * a data file and returns either an empty string or an error text with the tail of a log. endAll,
 * run by the destructor, ends the children newest first and then kills any process whose
 * environment names the folder.
 */
#include "NullSinkAudio.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>

#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

#include "TestKit.h"

namespace {

// Returns the last `bytes` bytes of a log, trimmed, so failure messages stay short; the cut may
// start mid-line, and a file that cannot be opened gives an empty string.
QString TailOf(const QString& path, int bytes = 600) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  const qint64 size = f.size();
  if (size > bytes) f.seek(size - bytes);
  return QString::fromUtf8(f.readAll()).trimmed();
}

}  // namespace

NullSinkAudio::NullSinkAudio() {
  // HOME points here, so the folder must exist before anything uses it.
  QDir().mkpath(folder() + "/home");
  // Taking the values from environment() makes this process and its children agree on every path.
  const QProcessEnvironment env = environment(QString());
  for (const char* name : {"XDG_RUNTIME_DIR", "HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "PULSE_SERVER"})
    qputenv(name, env.value(QString::fromLatin1(name)).toUtf8());
  // Any of these left over from the caller's session could send audio to a different sink, source
  // or server.
  for (const char* name : {"PULSE_SINK", "PULSE_SOURCE", "PULSE_COOKIE"}) qunsetenv(name);
  // Only this process gets SPEECHD_ADDRESS; environment() removes it for children.
  qputenv("SPEECHD_ADDRESS", "unix_socket:" + QFile::encodeName(folder()) + "/speech-dispatcher/speechd.sock");
}

NullSinkAudio::~NullSinkAudio() { endAll(); }

QProcessEnvironment NullSinkAudio::environment(const QString& pulseServer) const {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("XDG_RUNTIME_DIR", folder());
  env.insert("HOME", folder() + "/home");
  env.insert("XDG_CONFIG_HOME", folder() + "/home/.config");
  env.insert("XDG_CACHE_HOME", folder() + "/home/.cache");
  // The server creates its socket under $XDG_RUNTIME_DIR/pulse/native, which is the folder here,
  // so an empty pulseServer means our own server.
  env.insert("PULSE_SERVER", pulseServer.isEmpty() ? "unix:" + folder() + "/pulse/native" : pulseServer);
  for (const char* name : {"SPEECHD_ADDRESS", "PULSE_SINK", "PULSE_SOURCE", "PULSE_COOKIE"}) env.remove(name);
  return env;
}

QProcess* NullSinkAudio::launch(const QString& program, const QStringList& args, const QProcessEnvironment& env,
                                const QString& outFile, const QString& errFile) {
  // processes_ owns the QProcess; the returned pointer stays valid until endAll clears the list.
  auto process = std::make_unique<QProcess>();
  process->setStandardOutputFile(outFile);
  process->setStandardErrorFile(errFile);
  process->setProgram(program);
  process->setArguments(args);
  process->setProcessEnvironment(env);
  process->setWorkingDirectory(folder());
  process->setStandardInputFile(QProcess::nullDevice());
  // Whatever happens to the test, the process does not outlive it.
  process->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
  // start() does not wait here; each caller waits for what it needs.
  process->start();
  processes_.push_back(std::move(process));
  return processes_.back().get();
}

QString NullSinkAudio::start() {
  if (!dir_.isValid()) return QStringLiteral("no temporary folder");
  const QProcessEnvironment env = environment(QString());

  // -n skips the default configuration, anonymous authentication removes the need for a cookie,
  // and an exit-idle-time of -1 keeps the server alive with no clients.
  QProcess* server = launch(QStringLiteral("pulseaudio"),
                            {"--daemonize=no", "--exit-idle-time=-1", "-n", "--load=module-null-sink sink_name=nul",
                             "--load=module-native-protocol-unix auth-anonymous=1", "--log-target=stderr"},
                            env, QProcess::nullDevice(), folder() + "/pulseaudio.log");
  if (!server->waitForStarted(30000)) return "pulseaudio could not be run: " + server->errorString();
  const QString socket = folder() + "/pulse/native";
  // The poll ends early if the server dies, so a crash is reported at once rather than after 60 s;
  // the check that follows tells which case happened.
  const bool listening = PollFor(60000, [&] { return QFileInfo::exists(socket) || !StillRunning(server); });
  if (!listening || !StillRunning(server))
    return "pulseaudio did not start: " + TailOf(folder() + "/pulseaudio.log");
  // A socket file alone does not show that the server serves; pactl info must finish with exit
  // code 0.
  QProcess* probe = launch(QStringLiteral("pactl"), {"info"}, env, QProcess::nullDevice(), folder() + "/pactl.log");
  if (!probe->waitForFinished(30000) || probe->exitCode() != 0) return "pulseaudio does not answer: " + TailOf(folder() + "/pactl.log");
  return {};
}

QString NullSinkAudio::startSpeechDispatcher(const QString& pulseServer) {
  const QString socket = folder() + "/speech-dispatcher/speechd.sock";
  // The dispatcher writes its log into this folder, so it is created first.
  QDir().mkpath(folder() + "/speech-dispatcher/log");
  // This socket path matches the SPEECHD_ADDRESS set by the constructor; environment(pulseServer)
  // lets a test point the dispatcher's sound at a server that does not exist.
  QProcess* sd = launch(QStringLiteral("speech-dispatcher"),
                        {"--run-single", "--timeout", "0", "--communication-method", "unix_socket", "--socket-path", socket,
                         "--pid-file", folder() + "/speech-dispatcher/pid", "--log-dir", folder() + "/speech-dispatcher/log"},
                        environment(pulseServer), QProcess::nullDevice(), QProcess::nullDevice());
  if (!sd->waitForStarted(30000)) return "speech-dispatcher could not be run: " + sd->errorString();
  if (!PollFor(60000, [&] { return QFileInfo::exists(socket) || !StillRunning(sd); }) || !StillRunning(sd))
    return "speech-dispatcher did not start: " + speechDispatcherLog();
  return {};
}

QString NullSinkAudio::speechDispatcherLog() const { return TailOf(folder() + "/speech-dispatcher/log/speech-dispatcher.log"); }

QString NullSinkAudio::startRecording() {
  const QString file = folder() + "/monitor.raw";
  // nul.monitor is the monitor source of the null sink, and its raw samples go straight into
  // monitor.raw.
  recorder_ = launch(QStringLiteral("parec"),
                     {"--latency-msec=20", "-d", "nul.monitor", "--format=s16le", QStringLiteral("--rate=%1").arg(kRecordRate), "--channels=1", "--raw"},
                     environment(QString()), file, folder() + "/parec.log");
  if (!recorder_->waitForStarted(30000)) return "parec could not be run: " + recorder_->errorString();
  // Waiting for the first bytes lets a test start playing only once sound is captured.
  if (!PollFor(60000, [&] { return QFileInfo(file).size() > 0 || !StillRunning(recorder_); }) ||
      !StillRunning(recorder_))
    return "the recording does not flow: " + TailOf(folder() + "/parec.log");
  return {};
}

// Two bytes per sample; the file keeps growing while the recording runs.
int64_t NullSinkAudio::recordedSamples() const { return QFileInfo(folder() + "/monitor.raw").size() / 2; }

std::vector<int16_t> NullSinkAudio::stopRecording() {
  if (!recorder_) return {};
  // Asks parec to end, and kills it if it is still running after 3 s.
  recorder_->terminate();
  if (!recorder_->waitForFinished(3000)) {
    recorder_->kill();
    recorder_->waitForFinished(1000);
  }
  // The QProcess stays in processes_; endAll skips it once it has finished.
  recorder_ = nullptr;
  return recordedSoFar();
}

std::vector<int16_t> NullSinkAudio::recordedSoFar() const {
  std::vector<int16_t> samples;
  QFile f(folder() + "/monitor.raw");
  if (!f.open(QIODevice::ReadOnly)) return samples;
  const QByteArray raw = f.readAll();
  // An odd trailing byte from a write still in progress is dropped.
  samples.resize(size_t(raw.size() / 2));
  for (size_t i = 0; i < samples.size(); ++i)
    samples[i] = int16_t(uint16_t(uint8_t(raw[qsizetype(2 * i)])) | uint16_t(uint8_t(raw[qsizetype(2 * i + 1)])) << 8);
  return samples;
}

std::vector<int> NullSinkAudio::processesOfOurs() const {
  std::vector<int> found;
  // Matched as a whole NUL-separated entry, so a folder that only begins with this path does not
  // match.
  const QByteArray marker = "XDG_RUNTIME_DIR=" + QFile::encodeName(folder());
  for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    bool numeric = false;
    const int pid = entry.toInt(&numeric);
    // Non-numeric /proc entries are not processes, and this process carries the same variable.
    if (!numeric || pid == ::getpid()) continue;
    QFile environ(QStringLiteral("/proc/%1/environ").arg(pid));
    // Processes whose environ cannot be read, such as those of other users, are skipped.
    if (!environ.open(QIODevice::ReadOnly)) continue;
    if (environ.readAll().split('\0').contains(marker)) found.push_back(pid);
  }
  return found;
}

void NullSinkAudio::endAll() {
  // Latest first: the recorder and the dispatcher before the server they talk to.
  for (auto it = processes_.rbegin(); it != processes_.rend(); ++it) {
    QProcess& p = **it;
    // Processes that have already finished need no ending.
    if (p.state() == QProcess::NotRunning) continue;
    p.terminate();
    if (!p.waitForFinished(1500)) {
      p.kill();
      p.waitForFinished(1000);
    }
  }
  processes_.clear();
  recorder_ = nullptr;
  // Anything else started with our runtime folder, such as a dispatcher the speech library
  // spawned on its own or a dispatcher's output modules.
  for (int pid : processesOfOurs()) ::kill(pid, SIGKILL);
  // Waits up to 2 s for the killed processes to leave /proc; the result is ignored.
  PollFor(2000, [&] { return processesOfOurs().empty(); });
}
