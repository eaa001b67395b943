package salontest;

import com.sun.source.tree.ClassTree;
import com.sun.source.tree.CompilationUnitTree;
import com.sun.source.tree.MethodTree;
import com.sun.source.tree.Tree;
import com.sun.source.tree.VariableTree;
import com.sun.source.util.JavacTask;
import java.io.File;
import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import java.util.Locale;
import java.util.Map;
import java.util.TreeMap;
import java.util.stream.Stream;
import javax.lang.model.element.Modifier;
import javax.tools.Diagnostic;
import javax.tools.DiagnosticCollector;
import javax.tools.JavaCompiler;
import javax.tools.JavaFileObject;
import javax.tools.StandardJavaFileManager;
import javax.tools.ToolProvider;

/**
 * Checks that the app's Java side declares every bridge method the test host classes declare
 * (those the JVM test proves the library calls): same class, same name, same JNI signature,
 * static, and native exactly where the test class is native.
 *
 * The app's sources need the Android SDK to compile, so they are only parsed here, never
 * compiled. Usage: BridgeSignatures TEST_HOST_SOURCES APP_SOURCES (folders of .java files).
 */
public final class BridgeSignatures {
    private static final String PACKAGE = "org.salon.beauty";

    private BridgeSignatures() {}

    public static void main(String[] args) throws IOException {
        if (args.length != 2) {
            System.err.println("usage: BridgeSignatures TEST_HOST_SOURCES APP_SOURCES");
            System.exit(2);
        }
        Map<String, String> wanted = bridgeMethods(Path.of(args[0]));
        Map<String, String> declared = bridgeMethods(Path.of(args[1]));
        if (wanted.isEmpty()) {
            System.err.println(args[0] + ": no bridge methods found");
            System.exit(1);
        }
        int wrong = 0;
        for (Map.Entry<String, String> w : wanted.entrySet()) {
            String have = declared.get(w.getKey());
            if (!w.getValue().equals(have)) {
                System.err.println(args[1] + ": " + w.getKey() + " must be " + w.getValue()
                        + (have == null ? ", not declared" : ", is " + have));
                ++wrong;
            }
        }
        if (wrong > 0) System.exit(1);
        System.out.println(wanted.size() + " bridge methods declared as the library calls them");
    }

    /**
     * "Class.method" to "static [native ]DESCRIPTOR" for every static method of the classes in
     * the bridge's package (its sub-packages are test helpers).
     */
    private static Map<String, String> bridgeMethods(Path folder) throws IOException {
        List<File> files = new ArrayList<>();
        try (Stream<Path> walk = Files.walk(folder)) {
            walk.filter(p -> p.toString().endsWith(".java")).forEach(p -> files.add(p.toFile()));
        }
        JavaCompiler compiler = ToolProvider.getSystemJavaCompiler();
        StandardJavaFileManager fileManager =
                compiler.getStandardFileManager(null, null, StandardCharsets.UTF_8);
        DiagnosticCollector<JavaFileObject> problems = new DiagnosticCollector<>();
        JavacTask task = (JavacTask) compiler.getTask(null, fileManager, problems,
                List.of("-proc:none"), null, fileManager.getJavaFileObjectsFromFiles(files));
        Iterable<? extends CompilationUnitTree> units = task.parse();
        boolean broken = false;
        for (Diagnostic<? extends JavaFileObject> d : problems.getDiagnostics()) {
            if (d.getKind() != Diagnostic.Kind.ERROR) continue;
            System.err.println((d.getSource() != null ? d.getSource().getName() : folder) + ":"
                    + d.getLineNumber() + ": " + d.getMessage(Locale.ROOT));
            broken = true;
        }
        if (broken) System.exit(1);
        Map<String, String> methods = new TreeMap<>();
        for (CompilationUnitTree unit : units) {
            if (unit.getPackageName() == null
                    || !unit.getPackageName().toString().equals(PACKAGE)) {
                continue;
            }
            for (Tree type : unit.getTypeDecls()) {
                if (!(type instanceof ClassTree)) continue;
                ClassTree cls = (ClassTree) type;
                for (Tree member : cls.getMembers()) {
                    if (!(member instanceof MethodTree)) continue;
                    MethodTree method = (MethodTree) member;
                    var flags = method.getModifiers().getFlags();
                    if (!flags.contains(Modifier.STATIC)) continue;
                    StringBuilder descriptor = new StringBuilder("(");
                    for (VariableTree parameter : method.getParameters()) {
                        descriptor.append(descriptorOf(parameter.getType().toString()));
                    }
                    descriptor.append(')').append(descriptorOf(method.getReturnType().toString()));
                    String kind = flags.contains(Modifier.NATIVE) ? "static native " : "static ";
                    methods.put(cls.getSimpleName() + "." + method.getName(), kind + descriptor);
                }
            }
        }
        return methods;
    }

    private static String descriptorOf(String type) {
        switch (type) {
            case "void": return "V";
            case "boolean": return "Z";
            case "int": return "I";
            case "long": return "J";
            case "String":
            case "java.lang.String": return "Ljava/lang/String;";
            default: return "L" + type.replace('.', '/') + ";";
        }
    }
}
