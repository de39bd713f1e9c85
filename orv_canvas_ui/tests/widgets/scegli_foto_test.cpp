#include "orv_canvas_ui/src/widgets/scegli_foto.h"

#include <gtest/gtest.h>
#include <qcoro/qcorofuture.h>

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QPromise>
#include <memory>
#include <stdexcept>

#include "platform/testing/fake_file_picker.h"
#include "platform/testing/wait_task.h"

namespace orv::ui {
namespace {

// A picker that stays open until the test answers or fails it.
class HeldPicker final : public FilePicker {
 public:
  int opened = 0;
  std::unique_ptr<QPromise<std::vector<PickedFile>>> open;

  QCoro::Task<std::optional<PickedFile>> pickFile(FilePickRequest) override { co_return std::nullopt; }
  QCoro::Task<std::vector<PickedFile>> pickImages(FilePickRequest) override {
    ++opened;
    open = std::make_unique<QPromise<std::vector<PickedFile>>>();
    open->start();
    QFuture<std::vector<PickedFile>> answer = open->future();
    co_return co_await answer;
  }
  void answer(std::vector<PickedFile> files) {
    open->addResult(std::move(files));
    open->finish();
  }
  void fail() {
    open->setException(std::make_exception_ptr(std::runtime_error("permission_denied")));
    open->finish();
  }
};

struct PickerFixture {
  HeldPicker picker;
  ProviderContainer container{{filePickerProvider.overrideWithValue(static_cast<FilePicker*>(&picker))}};
};

PickedFile photo(const char* name) {
  return PickedFile{QString::fromLatin1(name), std::nullopt, QByteArray("bytes")};
}

TEST(ScegliFotoTest, ASecondTapWhileThePickerIsOpenOpensNothingAndAnswersNone) {
  PickerFixture f;
  QCoro::Task<std::optional<PickedFile>> first = scegliFoto(f.container);
  EXPECT_EQ(f.picker.opened, 1);
  // Both kinds of photo button share the one picker.
  EXPECT_FALSE(orv::testing::waitTask(scegliFoto(f.container)));
  EXPECT_TRUE(orv::testing::waitTask(scegliPiuFoto(f.container)).empty());
  EXPECT_EQ(f.picker.opened, 1);
  f.picker.answer({photo("a.png"), photo("b.png")});
  const std::optional<PickedFile> picked = orv::testing::waitTask(std::move(first));
  ASSERT_TRUE(picked);
  EXPECT_EQ(picked->name, QStringLiteral("a.png"));

  // Closed: the next tap opens the picker again.
  QCoro::Task<std::vector<PickedFile>> several = scegliPiuFoto(f.container);
  EXPECT_EQ(f.picker.opened, 2);
  f.picker.answer({photo("c.png"), photo("d.png")});
  EXPECT_EQ(orv::testing::waitTask(std::move(several)).size(), 2U);
}

TEST(ScegliFotoTest, AnotherFailureOfThePickerReachesTheCallerAndFreesThePicker) {
  PickerFixture f;
  QCoro::Task<std::optional<PickedFile>> first = scegliFoto(f.container);
  f.picker.fail();
  EXPECT_THROW(orv::testing::waitTask(std::move(first)), std::runtime_error);
  QCoro::Task<std::optional<PickedFile>> again = scegliFoto(f.container);
  EXPECT_EQ(f.picker.opened, 2);
  f.picker.answer({});
  EXPECT_FALSE(orv::testing::waitTask(std::move(again))) << "a cancelled pick answers none";
}

TEST(ScegliFotoTest, APhotoComesBackShrunkToTheWidthAndAsAJpegOfTheQualityAsked) {
  QImage wide(400, 200, QImage::Format_RGB32);
  wide.fill(Qt::darkCyan);
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  wide.save(&buffer, "PNG");
  struct Case {
    const char* name;
    OpzioniFoto options;
    QSize size;
    const char* format;
    bool untouched;
  };
  const std::vector<Case> cases = {
      {"no options", {}, {400, 200}, "png", true},
      {"narrower than the width", {std::nullopt, 800}, {400, 200}, "png", true},
      {"wider than the width", {std::nullopt, 100}, {100, 50}, "png", false},
      {"a quality", {80, std::nullopt}, {400, 200}, "jpeg", false},
      {"both", {50, 200}, {200, 100}, "jpeg", false},
  };
  for (const Case& c : cases) {
    ::orv::testing::FakeFilePicker picker;
    ProviderContainer container{{filePickerProvider.overrideWithValue(static_cast<FilePicker*>(&picker))}};
    const PickedFile given{QStringLiteral("foto.png"), std::filesystem::path("/somewhere/foto.png"), png};
    picker.imageAnswers.push_back({given});
    const std::optional<PickedFile> picked =
        orv::testing::waitTask(scegliFoto(container, SorgenteFoto::fotocamera, c.options));
    ASSERT_TRUE(picked) << c.name;
    QBuffer in;
    in.setData(*picked->bytes);
    QImageReader reader(&in);
    EXPECT_EQ(reader.format(), QByteArray(c.format)) << c.name;
    EXPECT_EQ(reader.read().size(), c.size) << c.name;
    EXPECT_EQ(picked->path.has_value(), c.untouched)
        << c.name << ": new bytes leave the original's path behind";
  }
}

// A JPEG has no alpha: a picture with clear parts asked for at a quality keeps them (its
// own bytes, or a PNG when it is shrunk), so a design never lands with a black box.
TEST(ScegliFotoTest, APictureWithClearPartsStaysAPictureWithClearParts) {
  QImage design(400, 200, QImage::Format_ARGB32);
  design.fill(Qt::transparent);
  for (int x = 100; x < 300; ++x) design.setPixel(x, 100, 0xFFFF0000);
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  design.save(&buffer, "PNG");
  const struct {
    const char* name;
    OpzioniFoto options;
    QSize size;
    bool untouched;
  } cases[] = {
      {"a quality", {100, std::nullopt}, {400, 200}, true},
      {"a quality and a width", {95, 200}, {200, 100}, false},
  };
  for (const auto& c : cases) {
    ::orv::testing::FakeFilePicker picker;
    ProviderContainer container{{filePickerProvider.overrideWithValue(static_cast<FilePicker*>(&picker))}};
    picker.imageAnswers.push_back(
        {PickedFile{QStringLiteral("d.png"), std::filesystem::path("/d.png"), png}});
    const std::optional<PickedFile> picked =
        orv::testing::waitTask(scegliFoto(container, SorgenteFoto::galleria, c.options));
    ASSERT_TRUE(picked) << c.name;
    QBuffer in;
    in.setData(*picked->bytes);
    QImageReader reader(&in);
    EXPECT_EQ(reader.format(), QByteArray("png")) << c.name;
    const QImage back = reader.read();
    EXPECT_EQ(back.size(), c.size) << c.name;
    EXPECT_EQ(qAlpha(back.pixel(2, 2)), 0) << c.name << ": the corner is still clear";
    EXPECT_EQ(picked->path.has_value(), c.untouched) << c.name;
  }
}

}  // namespace
}  // namespace orv::ui
