#include "display/announce/TextToSpeechEngine.h"

#include <QElapsedTimer>
#include <QLocale>
#include <QStringList>
#include <QTextToSpeech>
#include <locale.h>

QString MissingLocales(const std::function<QByteArray(const char*)>& environment) {
  // As setlocale(LC_ALL, "") reads them: LC_ALL over everything, else each category's own
  // variable, else LANG.
  static constexpr const char* kCategories[] = {"LC_CTYPE",   "LC_NUMERIC",   "LC_TIME",        "LC_COLLATE",
                                                "LC_MONETARY", "LC_MESSAGES", "LC_PAPER",       "LC_NAME",
                                                "LC_ADDRESS", "LC_TELEPHONE", "LC_MEASUREMENT", "LC_IDENTIFICATION"};
  QStringList missing;
  const auto check = [&](const char* name, const QByteArray& value) {
    if (locale_t found = newlocale(LC_ALL_MASK, value.constData(), locale_t(0))) {
      freelocale(found);
      return;
    }
    missing << QString::fromLatin1(name) + QLatin1Char('=') + QString::fromLocal8Bit(value);
  };
  if (const QByteArray all = environment("LC_ALL"); !all.isEmpty()) {
    check("LC_ALL", all);
    return missing.join(QStringLiteral(", "));
  }
  bool langRead = false;
  for (const char* category : kCategories) {
    const QByteArray value = environment(category);
    if (value.isEmpty()) {
      langRead = true;
    } else {
      check(category, value);
    }
  }
  if (const QByteArray lang = environment("LANG"); langRead && !lang.isEmpty()) check("LANG", lang);
  return missing.join(QStringLiteral(", "));
}

// Lives on the engine's thread; everything here runs there.
class TextToSpeechEngine::Worker : public QObject {
 public:
  explicit Worker(std::shared_ptr<State> state) : state_(std::move(state)) {}

  void startEngine() {
    if (tts_ || state_->unusable.load()) return;
    QElapsedTimer took;
    took.start();
    if (QTextToSpeech::availableEngines().isEmpty()) {
      giveUp(SpeechFaultKind::NoEngine, QStringLiteral("설치된 음성 엔진이 없습니다"));
    } else {
      tts_ = new QTextToSpeech(this);
      if (tts_->state() == QTextToSpeech::Error) {
        giveUp(SpeechFaultKind::NoEngine, engineError());
      } else {
        chooseVoice();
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
  void giveUp(SpeechFaultKind kind, const QString& detail) {
    state_->setFault(kind, detail);
    state_->unusable.store(true);
  }

  // What the engine says went wrong, and a locale of the environment that this machine lacks:
  // speech-dispatcher does not start under one ("setlocale: No such file or directory").
  QString engineError() const {
    QString detail = tts_->errorString();
    if (detail.isEmpty()) detail = QStringLiteral("음성 엔진이 오류를 알렸습니다");
    const QString missing = MissingLocales();
    if (!missing.isEmpty()) detail += QStringLiteral(" (이 컴퓨터에 없는 로캘: ") + missing + QLatin1Char(')');
    return detail;
  }

  // A Korean voice where there is one; otherwise the engine's own choice speaks, and without any
  // voice nothing can.
  void chooseVoice() {
    const QList<QLocale> locales = tts_->availableLocales();
    for (const QLocale& locale : locales) {
      if (locale.language() == QLocale::Korean) {
        tts_->setLocale(locale);
        return;
      }
    }
    if (locales.isEmpty() || tts_->availableVoices().isEmpty()) {
      giveUp(SpeechFaultKind::NoVoice, QStringLiteral("음성이 하나도 없어 읽지 않습니다"));
      return;
    }
    state_->setFault(SpeechFaultKind::NoVoice, tts_->locale().name() + QStringLiteral(" 음성(") + tts_->voice().name() +
                                                 QStringLiteral(")으로 읽습니다"));
  }

  // The engine reports Speaking when a text begins and Ready when it has ended or was
  // cancelled; a Ready before the current text has begun belongs to the one it cut short.
  void stateChanged(QTextToSpeech::State state) {
    if (!current_) return;
    if (state == QTextToSpeech::Speaking) {
      begun_ = true;
    } else if (state == QTextToSpeech::Error || (state == QTextToSpeech::Ready && begun_)) {
      if (state == QTextToSpeech::Error) state_->setFault(SpeechFaultKind::NoEngine, engineError());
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

SpeechFault TextToSpeechEngine::fault() const {
  const std::lock_guard<std::mutex> lock(state_->mutex);
  return state_->fault;
}

std::shared_ptr<SpeechTicket> TextToSpeechEngine::start(const QString& text) {
  auto ticket = std::make_shared<SpeechTicket>();
  QMetaObject::invokeMethod(worker_, [w = worker_, ticket, text] { w->say(ticket, text); }, Qt::QueuedConnection);
  return ticket;
}

void TextToSpeechEngine::stop(const std::shared_ptr<SpeechTicket>& ticket) {
  QMetaObject::invokeMethod(worker_, [w = worker_, ticket] { w->stop(ticket); }, Qt::QueuedConnection);
}
