#include "display/announce/TextToSpeechEngine.h"

#include <QElapsedTimer>
#include <QSemaphore>
#include <QTimer>
#include <utility>

// Lives on the engine's thread; everything here runs there.
class TextToSpeechEngine::Worker : public QObject {
 public:
  Worker(std::shared_ptr<State> state, SpeechConnector connect, int beginWithinMs)
      : state_(std::move(state)), connect_(std::move(connect)), beginWithinMs_(beginWithinMs) {}
  ~Worker() override { drop(); }

  // The first start, and each one that restart() asks for.
  void start() {
    connectAnew();
    state_->restarting.store(false);
  }

  void say(const std::shared_ptr<SpeechTicket>& ticket, const QString& text) {
    // A text given up while the engine was still starting is dropped, not spoken late.
    if (ticket->cancelled() || !state_->installed.load()) return ticket->finish();
    if (current_) current_->finish();  // the connection cuts it short for the new text
    current_ = ticket;
    text_ = text;
    renewed_ = !connection_ || stale_;
    if (renewed_) connectAnew();  // this text's one new start
    speakCurrent();
  }

  // Whatever the connection speaks, the current text or one it was given before.
  void silence() {
    if (current_) finishCurrent();
    if (connection_) connection_->stop();
  }

  void stop(const std::shared_ptr<SpeechTicket>& ticket) {
    if (current_ == ticket) {
      current_.reset();
      if (connection_) connection_->stop();
    }
    ticket->finish();
  }

 private:
  // Drops the connection there is, then makes a new one. The old one goes first: Qt's
  // speech-dispatcher plugin hands each report of the speech library to every connection open.
  void connectAnew() {
    stale_ = false;
    drop();
    state_->startMs.store(-1);
    QElapsedTimer took;
    took.start();
    connection_ = connect_();
    if (!connection_) {
      state_->installed.store(false);
      state_->setFault({SpeechFaultKind::NoEngine, QStringLiteral("설치된 음성 엔진이 없습니다")});
    } else {
      state_->setFault(connection_->fault());
      if (connection_->canSpeak()) {
        connection_->stateChanged = [this](SpeechConnection::State state) { stateChanged(state); };
      } else {
        connection_.reset();
      }
    }
    state_->unusable.store(!connection_);
    state_->startMs.store(took.elapsed());
  }

  // The connection, and whatever it might still report while it goes.
  void drop() {
    if (connection_) connection_->stateChanged = nullptr;
    connection_.reset();
  }

  void speakCurrent() {
    if (!connection_) return finishCurrent();
    begun_ = false;
    // A timer of an earlier attempt may come due late, behind a slow start of the connection.
    QTimer::singleShot(beginWithinMs_, this, [this, attempt = ++attempts_] {
      if (current_ && attempt == attempts_ && !begun_) failed(false);
    });
    connection_->say(text_);
  }

  void finishCurrent(bool spoken = false) {
    const std::shared_ptr<SpeechTicket> ticket = std::exchange(current_, nullptr);
    if (spoken) {
      ticket->finishSpoken();
    } else {
      ticket->finish();
    }
  }

  // The connection reports Speaking when a text begins and Ready when it has ended or was
  // cancelled; a Ready before the current text has begun belongs to the one it cut short.
  void stateChanged(SpeechConnection::State state) {
    if (state == SpeechConnection::State::Error) stale_ = true;
    if (!current_) return;
    if (state == SpeechConnection::State::Speaking) {
      begun_ = true;
      stale_ = false;  // late, perhaps, but working
    } else if (state == SpeechConnection::State::Ready && begun_) {
      finishCurrent(true);
    } else if (state == SpeechConnection::State::Error) {
      failed(true);
    }
  }

  // The connection failed the current text: an error, or the text did not begin in time. The
  // connection is dropped before the next text; the text itself gets a new one now, unless it
  // has had its new start already or was given up.
  void failed(bool error) {
    stale_ = true;
    if (!renewed_ && !current_->cancelled()) {
      renewed_ = true;
      // Not from inside a call of the connection that is dropped.
      QMetaObject::invokeMethod(
          this,
          [this, ticket = current_] {
            if (current_ != ticket || ticket->cancelled()) return;
            connectAnew();
            speakCurrent();
          },
          Qt::QueuedConnection);
      return;
    }
    // A text not begun in time may still begin; the speaker's cap ends the wait for it.
    if (!error) return;
    state_->setFault({SpeechFaultKind::NoEngine, connection_->errorDetail()});
    finishCurrent();
  }

  std::shared_ptr<State> state_;
  SpeechConnector connect_;
  const int beginWithinMs_;
  std::unique_ptr<SpeechConnection> connection_;  // dropped with the worker, on this thread
  bool stale_ = false;                            // to be dropped before the next text
  std::shared_ptr<SpeechTicket> current_;
  QString text_;         // the current text's
  bool begun_ = false;   // the current text has begun
  bool renewed_ = false;  // the current text has had its new start
  uint64_t attempts_ = 0;  // texts handed to a connection so far
};

TextToSpeechEngine::TextToSpeechEngine(SpeechConnector connect, int beginWithinMs)
    : state_(std::make_shared<State>()), thread_(new QThread), worker_(new Worker(state_, std::move(connect), beginWithinMs)) {
  thread_->setObjectName(QStringLiteral("speech"));
  worker_->moveToThread(thread_);
  QObject::connect(thread_, &QThread::finished, worker_, &QObject::deleteLater);
  thread_->start();
  QMetaObject::invokeMethod(worker_, [w = worker_] { w->start(); }, Qt::QueuedConnection);
}

TextToSpeechEngine::~TextToSpeechEngine() {
  thread_->quit();
  if (thread_->wait(kShutdownWaitMs)) {
    delete thread_;
    return;
  }
  // Still inside the service: deleting a running thread would abort the program. The thread
  // ends by itself once the service returns (its event loop has been told to quit, and the
  // worker is deleted with it); only the thread object stays behind.
  state_->unusable.store(true);
}

bool TextToSpeechEngine::usable() const { return !state_->unusable.load(); }

void TextToSpeechEngine::restart() {
  if (!state_->installed.load() || !state_->unusable.load() || state_->restarting.exchange(true)) return;
  QMetaObject::invokeMethod(worker_, [w = worker_] { w->start(); }, Qt::QueuedConnection);
}

SpeechFault TextToSpeechEngine::fault() const {
  const std::lock_guard<std::mutex> lock(state_->mutex);
  return state_->fault;
}

std::shared_ptr<SpeechTicket> TextToSpeechEngine::start(const QString& text) {
  auto ticket = std::make_shared<SpeechTicket>();
  latest_ = ticket;
  QMetaObject::invokeMethod(worker_, [w = worker_, ticket, text] { w->say(ticket, text); }, Qt::QueuedConnection);
  return ticket;
}

void TextToSpeechEngine::stop(const std::shared_ptr<SpeechTicket>& ticket) {
  QMetaObject::invokeMethod(worker_, [w = worker_, ticket] { w->stop(ticket); }, Qt::QueuedConnection);
}

void TextToSpeechEngine::silence(int capMs) {
  const std::shared_ptr<SpeechTicket> latest = latest_.lock();
  if (!latest || latest->finished()) return;
  // The engine's thread may be held by a service that does not answer: the wait has its cap.
  const auto stopped = std::make_shared<QSemaphore>();
  QMetaObject::invokeMethod(
      worker_,
      [w = worker_, stopped] {
        w->silence();
        stopped->release();
      },
      Qt::QueuedConnection);
  stopped->tryAcquire(1, capMs);
}
