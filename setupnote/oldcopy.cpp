#include "oldcopy.h"

#include "DelFile.h"
#include "qtfilename.h"

#include <QFile>
#include <QSaveFile>

namespace {

constexpr qint64 StepBytes = 100;

TCopyFailure Failure(const std::string& Name, const QFileDevice& File) {
    return {Name, File.errorString().toStdString()};
}

} // namespace

std::optional<TCopyFailure> CopyOldFile(const std::string& OldName, const std::string& DataName,
                                        const std::function<void()>& Step) {
    QFile FBI(QtFileName(NativeName(OldName)));
    if (!FBI.open(QIODevice::ReadOnly))
        return Failure(OldName, FBI);
    QSaveFile FBO(QtFileName(NativeName(DataName)));
    if (!FBO.open(QIODevice::WriteOnly))
        return Failure(DataName, FBO);
    char B[StepBytes];
    qint64 CNT = StepBytes;
    for (;;) {
        const qint64 N = FBI.read(B, StepBytes);
        if (N < 0)
            return Failure(OldName, FBI); // FBO's destructor drops the temporary file
        if (N == 0)
            break;
        if (FBO.write(B, N) != N)
            return Failure(DataName, FBO);
        for (CNT -= N; CNT <= 0; CNT += StepBytes)
            Step();
    }
    if (!FBO.commit())
        return Failure(DataName, FBO);
    return std::nullopt;
}
