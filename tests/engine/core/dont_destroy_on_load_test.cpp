#include "engine/core/dont_destroy_on_load.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"

namespace sevens {
namespace {

// What the component keeps across a load is the whole root it hangs from, and only once it has
// woken: an object left inactive by its scene is not marked.
TEST(DontDestroyOnLoad, KeepsTheRootOfAWokenObjectAcrossLoads) {
  Engine e;
  e.RegisterScene("Boot", [](Engine& en) {
    en.CreateObject("Kept")->AddComponent<DontDestroyOnLoad>();
    GameObject* parent = en.CreateObject("Parent");
    en.CreateObject("Child", &parent->transform())->AddComponent<DontDestroyOnLoad>();
    GameObject* asleep = en.CreateObject("Asleep");
    asleep->SetActive(false);
    asleep->AddComponent<DontDestroyOnLoad>();
    en.CreateObject("Plain");
  });
  e.RegisterScene("Menu", [](Engine& en) { en.CreateObject("MenuOnly"); });
  ASSERT_TRUE(e.LoadSceneImmediately("Boot"));
  e.Frame(1 / 60.0f);
  ASSERT_TRUE(e.LoadScene("Menu"));
  e.Frame(1 / 60.0f);

  EXPECT_EQ(e.activeScene().name, "Menu");
  EXPECT_NE(e.Find("Kept"), nullptr);
  EXPECT_NE(e.Find("Parent"), nullptr);
  EXPECT_NE(e.Find("Child"), nullptr);
  EXPECT_EQ(e.FindIncludingInactive("Asleep"), nullptr);
  EXPECT_EQ(e.Find("Plain"), nullptr);
  EXPECT_NE(e.Find("MenuOnly"), nullptr);
}

}  // namespace
}  // namespace sevens
