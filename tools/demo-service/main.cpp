// demo-service: the web service of a pretend shop, for running the program without the real
// service. See README.md ("The demo service") for its options.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>

#include "DemoServer.h"
#include "ShopSimulation.h"

namespace {
void Usage(std::FILE* out) {
  std::fprintf(out,
               "usage: demo-service [--host HOST] [--port PORT] [--account ID:PASSWORD]... [--store NAME]\n"
               "                    [--pace SECONDS] [--notice]\n"
               "  --host     address to listen on (default 127.0.0.1)\n"
               "  --port     port to listen on (default 18080)\n"
               "  --account  an account the service accepts; repeatable (default demo:1234)\n"
               "  --store    the shop name the login answers with (default \"데모 매장\")\n"
               "  --pace     seconds between two events of the shop (default 8)\n"
               "  --notice   switch the full-window notice picture on\n");
}
}  // namespace

int main(int argc, char** argv) {
  std::string host = "127.0.0.1";
  int port = 18080;
  demo::ShopOptions options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Returns the next argument and advances i past it, so the loop does not read it again as an
    // option; an option given last exits with status 2.
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "demo-service: %s needs a value\n", arg.c_str());
        std::exit(2);
      }
      return argv[++i];
    };
    if (arg == "--host") {
      host = value();
    } else if (arg == "--port") {
      // Text that is not a number becomes 0, which the port range check after the loop rejects.
      port = std::atoi(value().c_str());
    } else if (arg == "--account") {
      const std::string account = value();
      // Splits at the first colon, so the password may hold colons, e.g. "a:b:c" gives ID "a" and
      // password "b:c"; an empty password is allowed, an empty ID is not.
      const size_t colon = account.find(':');
      if (colon == std::string::npos || colon == 0) {
        std::fprintf(stderr, "demo-service: --account wants ID:PASSWORD\n");
        return 2;
      }
      // A repeated ID keeps the password given last.
      options.accounts[account.substr(0, colon)] = account.substr(colon + 1);
    } else if (arg == "--store") {
      options.storeName = value();
    } else if (arg == "--pace") {
      const double seconds = std::atof(value().c_str());
      if (seconds <= 0) {
        std::fprintf(stderr, "demo-service: --pace wants a positive number of seconds\n");
        return 2;
      }
      // Seconds to milliseconds, e.g. --pace 2.5 gives 2500.
      options.paceMs = int64_t(seconds * 1000);
    } else if (arg == "--notice") {
      options.notice = true;
    } else if (arg == "--help" || arg == "-h") {
      Usage(stdout);
      return 0;
    } else {
      std::fprintf(stderr, "demo-service: unknown option %s\n", arg.c_str());
      Usage(stderr);
      return 2;
    }
  }
  if (port <= 0 || port > 65535) {
    std::fprintf(stderr, "demo-service: bad port\n");
    return 2;
  }
  // The default account applies only when no --account was given.
  if (options.accounts.empty()) options.accounts["demo"] = "1234";

  // The server threads inherit this mask, so the main thread alone takes the stop signals.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  // sigwait below needs these signals blocked, and the mask must be set before the server starts
  // its threads.
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  demo::DemoServer server;
  // The server shares ownership of the shop it answers from.
  server.serveShop(std::make_shared<demo::ShopSimulation>(options));
  server.keepRequests(false);  // each request is printed instead
  server.keepConnectionsAlive(100, 5);  // as a web server does
  server.onRequest([](const demo::RecordedRequest& r) {
    // The ID only: a password never goes into this output.
    const std::string id = demo::FormField(demo::ParseForm(r.body), "ID").value_or("");
    std::printf("%s %s ID=%s\n", r.method.c_str(), r.path.c_str(), id.c_str());
    std::fflush(stdout);
  });
  // A negative result means the server could not listen.
  if (server.start(host, port) < 0) {
    std::fprintf(stderr, "demo-service: cannot listen on %s:%d\n", host.c_str(), port);
    return 1;
  }
  std::printf("demo-service: listening on %s (store \"%s\", %zu account(s), an event every %.1f s)\n",
              server.baseUrl().c_str(), options.storeName.c_str(), options.accounts.size(), options.paceMs / 1000.0);
  std::fflush(stdout);

  int signal = 0;
  // Blocks until SIGINT or SIGTERM arrives; which one does not matter.
  sigwait(&stopSignals, &signal);
  // Stops the server before the process exits with status 0.
  server.stop();
  std::printf("demo-service: stopped\n");
  return 0;
}
