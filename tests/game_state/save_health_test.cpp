// What the save-failure notice says for each way a write fails, and when it has news.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "game/state/save_notice.h"
#include "game/state/save_system.h"

namespace vz {
namespace {

TEST(SaveNotice, EachFailureIsToldByItsCause) {
  const struct {
    int error;
    const char* key;
  } cases[] = {{ENOSPC, "SalvataggioDiscoPieno"}, {EDQUOT, "SalvataggioDiscoPieno"},
               {EROFS, "SalvataggioSolaLettura"}, {EACCES, "SalvataggioPermesso"},
               {EPERM, "SalvataggioPermesso"},    {EIO, "SalvataggioErrore"}};
  for (const auto& c : cases) {
    // The cause is recognised from the message text, because ReasonKey receives no error number.
    // The test therefore builds the message with the system's own wording at its end. A full disk
    // and an exhausted quota share one notice, and EIO stands for causes without a notice of their
    // own.
    const std::string error = "cannot create a temporary file in /x: " +
                              std::string(std::strerror(c.error));
    EXPECT_STREQ(SaveFailureNotice::ReasonKey(error), c.key) << error;
  }
}

TEST(SaveNotice, OnlyAChangeBetweenFailingAndWorkingIsNews) {
  SaveHealth::ResetForTests();
  // Counts are compared with this starting value, so the test does not depend on where the counter
  // stands after a reset.
  const uint64_t start = SaveHealth::changes();
  SaveHealth::Succeeded();
  EXPECT_EQ(SaveHealth::changes(), start);  // working, as before
  SaveHealth::Failed("full");
  SaveHealth::Failed("still full");
  EXPECT_EQ(SaveHealth::changes(), start + 1);  // told once
  EXPECT_TRUE(SaveHealth::failing());
  // The repeated failure added no change, yet it did replace the reason, so the notice can give
  // the latest cause.
  EXPECT_EQ(SaveHealth::reason(), "still full");
  SaveHealth::Succeeded();
  SaveHealth::Succeeded();
  EXPECT_EQ(SaveHealth::changes(), start + 2);
  EXPECT_FALSE(SaveHealth::failing());
  // The health state is static and shared by the tests in this process, so it is put back for
  // those that follow.
  SaveHealth::ResetForTests();
}

}  // namespace
}  // namespace vz
