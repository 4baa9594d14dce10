#include <gtest/gtest.h>

#include <QQmlEngine>
#include <QQuickItem>

#include "AppMainFixture.h"
#include "TestHelpers.h"
#include "components/routes/Navigator.h"
#include "core/database/AppDatabase.h"
#include "core/ui/ModalRoute.h"

using namespace vellora;

namespace {

// The project and status forms in the real shell over a database that refuses their writes, as a locked or
// damaged file does.
class ProjectScreensShellTest : public test::AppMainFixture {
 public:
  void openShellRefusingWrites(const QByteArray& locale) {
    ASSERT_NO_FATAL_FAILURE(startOnShell({"Home"}, locale, [](RootContainer& container) {
      test::await(container.database->run([](DbSession& db) {
        for (const char* table : {"todo_status", "projects"}) {
          db.execute(std::string("CREATE TRIGGER refuse_") + table + " BEFORE INSERT ON " + table +
                         " BEGIN SELECT RAISE(ABORT, 'database is locked'); END",
                     {});
        }
      }));
    }));
  }
  ModalRoute* showModal(const QString& name) {
    auto* navigator = engine->singletonInstance<Navigator*>(qmlTypeId("Vellora", 1, 0, "Navigator"));
    return navigator ? navigator->showModal(name) : nullptr;
  }
  // The message under the field named `objectName`.
  [[nodiscard]] QString errorUnder(const QString& objectName) const {
    QQuickItem* field = find(objectName);
    return field ? field->property("errorText").toString() : QString();
  }
};

// A refused save says so with a sentence in the user's language (Brazilian Portuguese has its own verb), never
// with the database's English text; the form stays open with what was typed.
TEST_F(ProjectScreensShellTest, ARefusedSaveOfAStatusOrAProjectSpeaksTheUsersLanguage) {
  ASSERT_NO_FATAL_FAILURE(openShellRefusingWrites("pt_BR"));
  const struct {
    const char* route;
    const char* field;
    const char* submit;
    const char* sentence;
  } cases[] = {
      {"/settings/statuses/add", "statusNameField", "statusSubmit",
       "Não foi possível salvar o status. Tente novamente."},
      {"/projects/create", "projectNameField", "createProjectSubmit",
       "Não foi possível salvar o projeto. Tente novamente."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.route);
    ModalRoute* route = showModal(c.route);
    ASSERT_NE(route, nullptr);
    ASSERT_NE(waitFor(c.field), nullptr);
    ASSERT_NO_FATAL_FAILURE(tapNamed(c.field));
    type("Bloqueado");
    ASSERT_NO_FATAL_FAILURE(tapNamed(c.submit));
    ASSERT_TRUE(test::waitUntil([&] { return !errorUnder(c.field).isEmpty(); }));
    EXPECT_EQ(errorUnder(c.field), QString::fromUtf8(c.sentence));
    EXPECT_EQ(fieldText(c.field), "Bloqueado");
    EXPECT_EQ(findWhere([](QQuickItem* item) {
                return item->isVisible() && item->property("text").toString().contains("database");
              }),
              nullptr);
    shoot(QStringLiteral("project-refused-save-%1.png").arg(QString(c.field)));
    press(Qt::Key_Escape);
    ASSERT_TRUE(test::waitUntil([&] { return find(c.field) == nullptr; }));
  }
}

}  // namespace
