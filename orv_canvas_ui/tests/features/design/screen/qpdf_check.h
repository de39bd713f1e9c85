#pragma once

// Reads a written PDF back with qpdf, the independent checker the export tests trust.

#include <gtest/gtest.h>

#include <QProcess>
#include <QStandardPaths>
#include <QString>

namespace orv::ui::testing {

// Fails the test when qpdf is missing or finds the file broken.
inline void expectQpdfAccepts(const QString& path) {
  const QString qpdf = QStandardPaths::findExecutable(QStringLiteral("qpdf"));
  ASSERT_FALSE(qpdf.isEmpty()) << "qpdf checks the written file";
  QProcess run;
  run.start(qpdf, {QStringLiteral("--check"), path});
  ASSERT_TRUE(run.waitForFinished(30000));
  EXPECT_EQ(run.exitCode(), 0) << run.readAllStandardOutput().toStdString();
}

}  // namespace orv::ui::testing
