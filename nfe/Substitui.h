#pragma once
#include <QLatin1StringView>
#include <QString>
#include <QStringView>

// Replaces every occurrence of `de` in `texto` by `para`, left to right, in time proportional to the
// text (QString::replace moves the tail once per match). Returns the number of replacements.
qsizetype SubstituiTodos(QString &texto, QLatin1StringView de, QStringView para);
