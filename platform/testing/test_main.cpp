// gtest main shared by every test executable: one QApplication for the whole run.
#include <gmock/gmock.h>
#include <QApplication>

#include "platform/testing/test_support.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  // Everything the run writes to the temporary folder, its tests' folders, the files the code
  // under test writes there, what a background write finishes late and what a killed child
  // left, lands in a folder of this process alone, removed once the application is gone and
  // with it the worker threads that may still write. Processes side by side share no file.
  const orv::testing::TempDir processTemp;
  const orv::testing::SystemTempFolder temp(processTemp.path());
  ::testing::InitGoogleMock(&argc, argv);
  int result = 0;
  {
    // As the application does: engine images are shared with the views that show them.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication application(argc, argv);
    result = RUN_ALL_TESTS();
  }
  return result;
}
