// Store links and feedback mail, reached from the main menu's buttons.
#pragma once

#include <string>

#include "host/core/Behaviour.h"
#include "host/core/Registry.h"

class AdNetwork : public host::Behaviour {
  public:
    static inline std::string EMAIL_SUBJECT;  // the app's display name
    static inline std::string EMAIL_ID;       // feedback recipient
    // The app store's web address (scheme and host) that rateUsLink builds its page from.
    static inline std::string STORE_URL;

    static void moreAppsLink();
    static void SendFeedbackMail();
    static void rateUsLink();
    static void loadAdNetwork();

    static void bind(host::Binder<AdNetwork>& b);

  private:
    void callMoreAppsLink() { moreAppsLink(); }
    void callSendFeedbackMail() { SendFeedbackMail(); }
    void callRateUsLink() { rateUsLink(); }
    void callLoadAdNetwork() { loadAdNetwork(); }
};
