#include "platform/assets/mapped_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>
#include <string>
#include <utility>

#include "support/temp_data_dir.h"

namespace {

using Platform::MappedFile;

TEST(MappedFileTest, HoldsTheWholeFileEvenAfterAMove) {
    TestSupport::TempDataDir dir;
    const std::string content = std::string("face\0data", 9) + std::string(10000, 'x') + "end";
    std::ofstream(dir.Path() / "face.ttf", std::ios::binary) << content;
    MappedFile mapped(dir.Path() / "face.ttf");
    ASSERT_EQ(mapped.Size(), content.size());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(mapped.Data()), mapped.Size()), content);
    MappedFile moved(std::move(mapped));
    EXPECT_EQ(mapped.Data(), nullptr);
    ASSERT_EQ(moved.Size(), content.size());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(moved.Data()), moved.Size()), content);
}

TEST(MappedFileTest, AMissingOrEmptyFileIsAnErrorNamingIt) {
    TestSupport::TempDataDir dir;
    std::ofstream(dir.Path() / "empty.ttf");
    for (const char* name : {"missing.ttf", "empty.ttf"}) {
        const auto file = dir.Path() / name;
        try {
            const MappedFile mapped(file);
            ADD_FAILURE() << name << " was mapped";
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find(file.string()), std::string::npos)
                << error.what();
        }
    }
}

}  // namespace
