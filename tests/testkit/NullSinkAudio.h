#pragma once
// A real audio path on a machine without sound hardware: a PulseAudio server of the test's own
// with one null sink "nul", in a runtime folder of its own, plus (on request) a speech-dispatcher
// that plays into it and a recording of everything the sink played (its monitor).
//
// The constructor points this process at the server and the dispatcher (XDG_RUNTIME_DIR,
// PULSE_SERVER, SPEECHD_ADDRESS, HOME and the XDG folders, all inside a temporary folder), so
// create it before anything in the process touches audio or speech. Qt's audio output connects
// to a server once per process, so use one per process (CTest runs each test case alone). Every process it starts dies
// with the test process (PR_SET_PDEATHSIG) and is ended by the destructor, which also ends any
// other process that carries the runtime folder in its environment (for instance a
// speech-dispatcher spawned by the speech library).
#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <vector>

class NullSinkAudio {
 public:
  NullSinkAudio();  // points this process at the (not yet started) server
  ~NullSinkAudio();
  NullSinkAudio(const NullSinkAudio&) = delete;
  NullSinkAudio& operator=(const NullSinkAudio&) = delete;

  // Starts the server and waits until it answers. Returns an empty string, or why no audio
  // server could be started (the reason to skip a test).
  QString start();

  // Starts a speech-dispatcher on the default socket of the runtime folder (where the speech
  // library looks for it), talking to this server, and waits until it listens. Empty string or
  // why not. pulseServer: where the dispatcher sends its sound; empty means this server (a
  // server that does not exist stands for a machine without audio).
  QString startSpeechDispatcher(const QString& pulseServer = QString());

  // Records the sink's monitor as 16-bit mono at kRecordRate and waits until data flows (a
  // fresh recording delivers nothing for its first one to two seconds; sound played before
  // that is lost). Empty string or why not.
  static constexpr int kRecordRate = 16000;
  QString startRecording();
  // How many samples have been recorded so far: a mark of "now" in the recording, late by
  // the recorder's latency (some 20 to 40 ms).
  int64_t recordedSamples() const;
  // What has been recorded so far, while the recording goes on.
  std::vector<int16_t> recordedSoFar() const;
  // Ends the recording and returns its samples.
  std::vector<int16_t> stopRecording();

  // The temporary folder everything lives in.
  QString folder() const { return dir_.path(); }
  // The speech-dispatcher's log, for a failure message.
  QString speechDispatcherLog() const;
  // Processes other than this one whose environment names our runtime folder.
  std::vector<int> processesOfOurs() const;

 private:
  // Starts a process of ours; its output and errors go to the given files.
  QProcess* launch(const QString& program, const QStringList& args, const QProcessEnvironment& env, const QString& outFile,
                   const QString& errFile);
  QProcessEnvironment environment(const QString& pulseServer) const;
  void endAll();

  QTemporaryDir dir_;
  std::vector<std::unique_ptr<QProcess>> processes_;
  QProcess* recorder_ = nullptr;
};
