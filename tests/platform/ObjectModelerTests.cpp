// The TIE dictionary: what QueryInterface finds, while libraries register.

#include "ZULBaseUnknown.h"
#include "ZULTIEDictionary.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

// The tests compare only the addresses of these two factories, so what they return plays no part.
ZULBaseUnknown *FactoryA(ZULBaseUnknown *) { return nullptr; }
ZULBaseUnknown *FactoryB(ZULBaseUnknown *) { return nullptr; }

TEST(TIEDictionaryTest, shouldFindEveryPairExactlyAndLetALaterEntryReplaceAnEarlierOne) {
  // Enough pairs to grow the table several times; names that concatenate to
  // the same text must stay apart.
  std::vector<std::string> classes, interfaces;
  // Seven interface names are shared by 100 classes, so a pair is told apart only by both names
  // together.
  for (int i = 0; i < 100; ++i) {
    classes.push_back("DictTestClass" + std::to_string(i));
    interfaces.push_back("DictTestItf" + std::to_string(i % 7));
  }
  for (size_t i = 0; i < classes.size(); ++i)
    ZULTIEDictionary::Register(classes[i].c_str(), interfaces[i].c_str(), &FactoryA);
  // Both this pair and the next join to "DictTestabc". Their different factories would reveal a
  // table that mixed them up.
  ZULTIEDictionary::Register("DictTestab", "c", &FactoryA);
  ZULTIEDictionary::Register("DictTesta", "bc", &FactoryB);
  // Pair 5 is registered a second time, so the loop below expects FactoryB at i == 5 and FactoryA
  // elsewhere.
  ZULTIEDictionary::Register(classes[5].c_str(), interfaces[5].c_str(), &FactoryB);

  for (size_t i = 0; i < classes.size(); ++i) {
    // Looked up through copies: the dictionary compares texts, not addresses.
    std::string cls = classes[i], itf = interfaces[i];
    EXPECT_EQ(ZULTIEDictionary::Find(cls.c_str(), itf.c_str()), i == 5 ? &FactoryB : &FactoryA)
        << cls;
    EXPECT_EQ(ZULTIEDictionary::Find(cls.c_str(), "DictTestItfNone"), nullptr) << cls;
  }
  EXPECT_EQ(ZULTIEDictionary::Find("DictTestab", "c"), &FactoryA);
  EXPECT_EQ(ZULTIEDictionary::Find("DictTesta", "bc"), &FactoryB);
  EXPECT_EQ(ZULTIEDictionary::Find("DictTesta", "b"), nullptr);
  EXPECT_EQ(ZULTIEDictionary::Find(nullptr, "c"), nullptr);
  EXPECT_EQ(ZULTIEDictionary::Find("DictTestab", nullptr), nullptr);
}

TEST(TIEDictionaryTest, shouldAnswerReadersWhileAnotherThreadRegisters) {
  // Registered before the reader starts, so a miss at any moment counts as wrong, just as a
  // different factory does.
  ZULTIEDictionary::Register("DictTestSteady", "DictTestItf", &FactoryA);
  std::atomic<bool> done{false};
  std::atomic<int> wrong{0};
  std::thread reader([&] {
    while (!done.load())
      if (ZULTIEDictionary::Find("DictTestSteady", "DictTestItf") != &FactoryA)
        ++wrong;
  });
  // The class name is a temporary string that ends with each statement, so the lookup after the
  // join can succeed only if the dictionary does not depend on the caller's buffer.
  for (int i = 0; i < 300; ++i)
    ZULTIEDictionary::Register(("DictTestLoaded" + std::to_string(i)).c_str(), "DictTestItf",
                               &FactoryB);
  // Set only after the last registration, so the reader keeps looking up while the table changes.
  // The join must come before wrong is read, or late misses would go uncounted.
  done = true;
  reader.join();
  EXPECT_EQ(wrong.load(), 0);
  EXPECT_EQ(ZULTIEDictionary::Find("DictTestLoaded299", "DictTestItf"), &FactoryB);
}

} // namespace
