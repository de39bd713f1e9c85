#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QWidget>
#include <memory>

#include "platform/src/base/focus_node.h"
#include "platform/src/base/widget_key.h"
#include "platform/src/text_edit_controller.h"

namespace orv {
namespace {

TEST(WidgetKey, ForgetsAWidgetThatIsDestroyed) {
  WidgetKey key;
  EXPECT_EQ(key.widget(), nullptr);
  auto widget = std::make_unique<QWidget>();
  key.attach(widget.get());
  EXPECT_EQ(key.widget(), widget.get());
  widget.reset();
  EXPECT_EQ(key.widget(), nullptr);
}

TEST(WidgetKey, DetachLeavesALaterWidgetAttached) {
  WidgetKey key;
  QWidget first;
  QWidget second;
  key.attach(&first);
  key.attach(&second);
  key.detach(&first);
  EXPECT_EQ(key.widget(), &second);
  key.detach(&second);
  EXPECT_EQ(key.widget(), nullptr);
}

TEST(FocusNode, AFocusAskedForBeforeTheWidgetIsGivenOnAttach) {
  FocusNode node;
  EXPECT_TRUE(node.requestFocus());
  QWidget window;
  auto* field = new QLineEdit(&window);
  field->setFocusPolicy(Qt::NoFocus);
  window.show();
  QApplication::setActiveWindow(&window);
  QApplication::processEvents();
  node.attach(field);
  QApplication::processEvents();
  EXPECT_EQ(field->focusPolicy(), Qt::StrongFocus);
  if (!window.isActiveWindow()) GTEST_SKIP() << "no active window on this platform";
  EXPECT_TRUE(node.hasFocus());
}

TEST(FocusNode, ADisposedNodeRefusesFocusAndAttachments) {
  FocusNode node;
  node.dispose();
  QWidget widget;
  node.attach(&widget);
  EXPECT_EQ(node.widget(), nullptr);
  EXPECT_FALSE(node.requestFocus());
  EXPECT_FALSE(node.hasFocus());
}

TEST(TextEditController, NotifiesOnlyWhenTheTextChanges) {
  TextEditController controller;
  int notified = 0;
  controller.addListener([&] { ++notified; });
  controller.setText(QStringLiteral("nota"));
  controller.setText(QStringLiteral("nota"));
  EXPECT_EQ(controller.text(), QStringLiteral("nota"));
  EXPECT_EQ(notified, 1);
}

}  // namespace
}  // namespace orv
