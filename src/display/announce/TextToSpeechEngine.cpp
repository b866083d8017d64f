#include "display/announce/TextToSpeechEngine.h"

#include <QElapsedTimer>
#include <QLocale>
#include <QTextToSpeech>

// Lives on the engine's thread; everything here runs there.
class TextToSpeechEngine::Worker : public QObject {
 public:
  explicit Worker(std::shared_ptr<State> state) : state_(std::move(state)) {}

  void startEngine() {
    if (tts_ || state_->unusable.load()) return;
    QElapsedTimer took;
    took.start();
    if (QTextToSpeech::availableEngines().isEmpty()) {
      state_->unusable.store(true);
    } else {
      tts_ = new QTextToSpeech(this);
      if (tts_->state() == QTextToSpeech::Error) {
        state_->unusable.store(true);
      } else {
        for (const QLocale& locale : tts_->availableLocales()) {
          if (locale.language() == QLocale::Korean) {
            tts_->setLocale(locale);
            break;
          }
        }
        connect(tts_, &QTextToSpeech::stateChanged, this, [this](QTextToSpeech::State state) { stateChanged(state); });
      }
    }
    state_->startMs.store(took.elapsed());
  }

  void say(const std::shared_ptr<SpeechTicket>& ticket, const QString& text) {
    // A text given up while the engine was still starting is dropped, not spoken late.
    if (ticket->cancelled()) return ticket->finish();
    startEngine();
    if (!tts_ || state_->unusable.load()) return ticket->finish();
    if (current_) current_->finish();  // the engine cuts it short for the new text
    current_ = ticket;
    begun_ = false;
    tts_->say(text);
  }

  void stop(const std::shared_ptr<SpeechTicket>& ticket) {
    if (tts_ && current_ == ticket) {
      tts_->stop();
      current_.reset();
    }
    ticket->finish();
  }

 private:
  // The engine reports Speaking when a text begins and Ready when it has ended or was
  // cancelled; a Ready before the current text has begun belongs to the one it cut short.
  void stateChanged(QTextToSpeech::State state) {
    if (!current_) return;
    if (state == QTextToSpeech::Speaking) {
      begun_ = true;
    } else if (state == QTextToSpeech::Error || (state == QTextToSpeech::Ready && begun_)) {
      current_->finish();
      current_.reset();
    }
  }

  std::shared_ptr<State> state_;
  QTextToSpeech* tts_ = nullptr;  // a child: deleted with the worker, on this thread
  std::shared_ptr<SpeechTicket> current_;
  bool begun_ = false;
};

TextToSpeechEngine::TextToSpeechEngine() : state_(std::make_shared<State>()), thread_(new QThread), worker_(new Worker(state_)) {
  thread_->setObjectName(QStringLiteral("speech"));
  worker_->moveToThread(thread_);
  QObject::connect(thread_, &QThread::finished, worker_, &QObject::deleteLater);
  thread_->start();
  QMetaObject::invokeMethod(worker_, [w = worker_] { w->startEngine(); }, Qt::QueuedConnection);
}

TextToSpeechEngine::~TextToSpeechEngine() {
  thread_->quit();
  if (thread_->wait(kShutdownWaitMs)) {
    delete thread_;
    return;
  }
  // Still inside the engine's start: deleting a running thread would abort the program. The
  // thread ends by itself once the start returns (its event loop has been told to quit, and
  // the worker is deleted with it); only the thread object stays behind.
  state_->unusable.store(true);
}

bool TextToSpeechEngine::usable() const { return !state_->unusable.load(); }

std::shared_ptr<SpeechTicket> TextToSpeechEngine::start(const QString& text) {
  auto ticket = std::make_shared<SpeechTicket>();
  QMetaObject::invokeMethod(worker_, [w = worker_, ticket, text] { w->say(ticket, text); }, Qt::QueuedConnection);
  return ticket;
}

void TextToSpeechEngine::stop(const std::shared_ptr<SpeechTicket>& ticket) {
  QMetaObject::invokeMethod(worker_, [w = worker_, ticket] { w->stop(ticket); }, Qt::QueuedConnection);
}
